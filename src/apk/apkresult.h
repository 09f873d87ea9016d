#pragma once

#include "apk/apkerror.h"

#include <utility>
#include <variant>

// A value or the error that kept it from being read: the one outcome shape of the APK parsers.
template<typename T>
class ApkResult
{
public:
    ApkResult(T value)
        : m_state(std::move(value))
    {
    }
    ApkResult(ApkError error)
        : m_state(std::move(error))
    {
    }

    explicit operator bool() const { return std::holds_alternative<T>(m_state); }
    const T &value() const & { return std::get<T>(m_state); }
    T &value() & { return std::get<T>(m_state); }
    T &&value() && { return std::get<T>(std::move(m_state)); }
    const T *operator->() const { return &value(); }
    const ApkError &error() const { return std::get<ApkError>(m_state); }

private:
    std::variant<T, ApkError> m_state;
};
