#pragma once
#include "ui/ui.h"

#include <QString>

// A small modal box that tells the child something under the product's caption.
class CMessage : public ui::Dialog
{
public:
    explicit CMessage(QWidget* pParent = nullptr);
    ~CMessage() override;

    QString m_strMessage;

    // Modeless creation from template 188; the program always uses DoModal.
    bool Create(QWidget* pParentWnd);

protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
};
