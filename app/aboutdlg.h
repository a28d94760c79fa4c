#pragma once
#include "ui/ui.h"

// The About box: product name and maker.
class CAboutDlg : public ui::Dialog
{
public:
    CAboutDlg();
    ~CAboutDlg() override;

protected:
    bool OnInitDialog() override;
};
