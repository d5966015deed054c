#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of an operation whose failure a user will read: on failure an error code (errno,
// an FTP reply code, a libcurl code: the caller's choice) and the system's or server's own words.
class Status {
public:
    Status() = default;
    static Status Failure(int code, std::string text) { return Status(code, std::move(text)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    int code() const { return m_code; }
    // Empty when the operation succeeded.
    const std::string& text() const { return m_text; }

private:
    Status(int code, std::string text) : m_failed(true), m_code(code), m_text(std::move(text)) {}

    bool m_failed = false;
    int m_code = 0;
    std::string m_text;
};

// A value, or the Status that says why there is none.
template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}  // NOLINT: a value converts implicitly
    Result(Status failure) : m_status(std::move(failure)) {}  // NOLINT: so does a failure

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return m_status; }
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }

private:
    std::optional<T> m_value;
    Status m_status;
};
