#pragma once
// The question balloon's edit box: a multi-line edit that paints no background or frame of its
// own, so the balloon shows through behind the typed text.
#include "agentrect.h"
#include "ui/multilineedit.h"

class CAgentEdit : public ui::MultiLineEdit {
    Q_OBJECT
public:
    CAgentEdit();
    ~CAgentEdit() override;

    // The framework's edit creation: style bits, rectangle in the parent's coordinates,
    // parent and control id. False without a parent or when the edit exists already.
    bool Create(quint32 style, const CRectL& rect, QWidget* parent, int id);

private:
    bool m_bCreated = false;
};
