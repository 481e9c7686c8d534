#pragma once

#include <optional>
#include <utility>
#include <variant>

// Why the diary could not be read or written, in the terms a user can act on.
enum class DiaryFailure
{
    Busy,         // another program holds the database
    Damaged,      // the file is no database, or a damaged one
    Missing,      // there is no database file where the diary belongs
    DiskFull,     // the disk has no room for the write
    NoPermission, // the file or its folder may not be read or written
    Other,
};

// What failed and why; `code` is SQLite's result code, which messages show as the error number.
struct DiaryError
{
    DiaryFailure failure = DiaryFailure::Other;
    int code = 0;

    // The failure an SQLite result code stands for. A file that cannot be opened is Other
    // here: only the caller knows whether it is missing.
    static DiaryError ofCode(int code);
};

// How a call on the diary that returns nothing ended: ok, or the error.
class DiaryOutcome
{
public:
    DiaryOutcome() = default;
    DiaryOutcome(DiaryError error) : m_error(error) {}

    bool ok() const { return !m_error; }
    // Only when not ok().
    const DiaryError& error() const { return *m_error; }

private:
    std::optional<DiaryError> m_error;
};

// What a call on the diary read, or why it could not: never both, never neither.
template <typename T> class DiaryRead
{
public:
    DiaryRead(T value) : m_value(std::move(value)) {}
    DiaryRead(DiaryError error) : m_value(error) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    // Only when ok().
    const T& value() const { return std::get<T>(m_value); }
    T& value() { return std::get<T>(m_value); }
    // Only when not ok().
    const DiaryError& error() const { return std::get<DiaryError>(m_value); }

private:
    std::variant<T, DiaryError> m_value;
};
