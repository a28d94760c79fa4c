/*
 * Moves values between a dialog's controls and the caller's variables, one call per field, in the
 * direction fixed at construction. Text and Check look the control up by id through the dialog and
 * leave the variable alone when it is missing. Fail sets a flag that is not cleared again, so each
 * pass needs a new object.
 */
#include "ui/dataexchange.h"

#include <limits>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include "ui/dialog.h"
#include "ui/messagebox.h"
#include "ui/windowstyle.h"

namespace ui {
namespace {

// "%d" as the classic scanner reads it: optional blanks, an optional sign, digits, optional
// trailing blanks, nothing else; values beyond int fail.
bool parseInt(const QString& text, int* value)
{
    // The capture leaves out the blanks: " 42 " yields 42, while "4 2", "4.0" and an empty text do
    // not match.
    static const QRegularExpression pattern(QStringLiteral("^[ \\t]*([+-]?[0-9]+)[ \\t]*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    // ok catches digits too long even for 64 bits; 2147483648 converts but then fails the int
    // range check.
    const qlonglong number = match.captured(1).toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    *value = int(number);
    return true;
}

void setButtonCheck(QAbstractButton* button, int value)
{
    if (auto box = qobject_cast<QCheckBox*>(button); box && box->isTristate()) {
        // Only 2 gives the partial state; any other non-zero value, such as 5, checks the box.
        box->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
        return;
    }
    button->setChecked(value != 0);
}

int buttonCheck(const QAbstractButton* button)
{
    if (auto box = qobject_cast<const QCheckBox*>(button); box && box->isTristate())
        return box->checkState() == Qt::PartiallyChecked ? 2 : box->checkState() == Qt::Checked ? 1 : 0;
    return button->isChecked() ? 1 : 0;
}

} // namespace

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : m_dialog(dialog), m_saving(saveAndValidate)
{
}

QWidget* DataExchange::controlFor(int id) const { return m_dialog.GetDlgItem(id); }

void DataExchange::Fail(int id)
{
    m_failed = true;
    if (QWidget* control = controlFor(id)) {
        control->setFocus();
        if (auto edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
}

void DataExchange::Text(int id, QString& value)
{
    if (m_failed)
        return;
    QWidget* control = controlFor(id);
    if (!control)
        return;
    if (m_saving)
        value = controlText(control);
    else
        setControlText(control, value);
}

void DataExchange::Text(int id, int& value)
{
    if (m_failed)
        return;
    QWidget* control = controlFor(id);
    if (!control)
        return;
    if (!m_saving) {
        setControlText(control, QString::number(value));
        return;
    }
    // Parsed into a local, so a rejected text leaves the caller's value as it was.
    int parsed = 0;
    if (!parseInt(controlText(control), &parsed)) {
        AfxMessageBox(QString::fromUtf8("请输入一个整数。"));
        Fail(id);
        return;
    }
    value = parsed;
}

void DataExchange::Check(int id, int& value)
{
    if (m_failed)
        return;
    auto button = qobject_cast<QAbstractButton*>(controlFor(id));
    if (!button)
        return;
    if (m_saving)
        value = buttonCheck(button);
    else
        setButtonCheck(button, value);
}

} // namespace ui
