/*
 * Turns an HRESULT into a C++ exception with a readable text. The constructor settles that text at
 * once, from the given description or else from ErrorMessage(), which looks the code up in a fixed
 * table and falls back on its hexadecimal value.
 */
#include "com/comerror.h"

#include <cstdint>

namespace {

// Null means that the table has no text, and the caller then builds one.
const char* standardText(HRESULT hr)
{
    switch (hr) {
    case S_OK:
        return "No error";
    case E_NOTIMPL:
        return "Not implemented";
    case E_NOINTERFACE:
        return "No such interface supported";
    case E_POINTER:
        return "Invalid pointer";
    case E_ABORT:
        return "Operation aborted";
    case E_FAIL:
        return "Unspecified error";
    case E_UNEXPECTED:
        return "Catastrophic failure";
    case E_ACCESSDENIED:
        return "Access is denied";
    case E_OUTOFMEMORY:
        return "Not enough memory resources are available to complete this operation";
    case E_INVALIDARG:
        return "The parameter is incorrect";
    case CLASS_E_NOAGGREGATION:
        return "Class does not support aggregation (or class object is remote)";
    case CLASS_E_CLASSNOTAVAILABLE:
        return "ClassFactory cannot supply requested class";
    case REGDB_E_CLASSNOTREG:
        return "Class not registered";
    case CO_E_CLASSSTRING:
        return "Invalid class string";
    case DISP_E_MEMBERNOTFOUND:
        return "Member not found";
    case DISP_E_TYPEMISMATCH:
        return "Type mismatch";
    case DISP_E_UNKNOWNNAME:
        return "Unknown name";
    case DISP_E_EXCEPTION:
        return "Exception occurred";
    case DISP_E_BADINDEX:
        return "Invalid index";
    case DISP_E_BADPARAMCOUNT:
        return "Invalid number of parameters";
    default:
        return nullptr;
    }
}

} // namespace

_com_error::_com_error(HRESULT hr, const QString& description)
    : m_hr(hr)
    , m_description(description)
{
    // Kept as bytes in the object because what() hands out a bare pointer and must not throw, as a
    // conversion there could.
    m_what = (m_description.isEmpty() ? ErrorMessage() : m_description).toUtf8();
}

QString _com_error::ErrorMessage() const
{
    if (const char* text = standardText(m_hr))
        return QString::fromLatin1(text);
    // The cast keeps a failure code, which is negative, from being printed with a minus sign. A
    // code of 1 is padded and reads "Unknown error 0x00000001".
    const QString hex = QString::number(static_cast<std::uint32_t>(m_hr), 16).toUpper();
    return QStringLiteral("Unknown error 0x") + hex.rightJustified(8, QLatin1Char('0'));
}

const char* _com_error::what() const noexcept
{
    // Valid only while this exception object exists.
    return m_what.constData();
}

void _com_issue_error(HRESULT hr)
{
    // Never returns. Without a description, what() gives the text for the code.
    throw _com_error(hr);
}
