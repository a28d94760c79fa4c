#pragma once
// The exception that component calls raise on failure: the failing HRESULT and, when the
// component gave one, a description of what went wrong.
#include "com/hresult.h"

#include <QByteArray>
#include <QString>
#include <exception>

class _com_error : public std::exception {
public:
    explicit _com_error(HRESULT hr, const QString& description = QString());

    HRESULT Error() const noexcept { return m_hr; }
    // The component's own text; empty when it gave none.
    QString Description() const { return m_description; }
    // The standard text of the code, e.g. "Invalid pointer"; "Unknown error 0x80040E37" otherwise.
    QString ErrorMessage() const;

    const char* what() const noexcept override;

private:
    HRESULT m_hr;
    QString m_description;
    QByteArray m_what;
};

// Raises _com_error for hr (no description).
[[noreturn]] void _com_issue_error(HRESULT hr);
