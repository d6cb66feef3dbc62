#pragma once

#include <exception>
#include <string>
#include <utility>

namespace app {

// A failing step of a command. It carries a number and a Russian description
// (UTF-8) and travels as an exception to the error report, so that nothing
// after the failing step runs.
class RuntimeError : public std::exception
{
public:
    RuntimeError(int number, std::string description)
        : m_number(number), m_description(std::move(description))
    {}

    [[nodiscard]] int number() const noexcept { return m_number; }
    [[nodiscard]] const std::string &description() const noexcept { return m_description; }
    [[nodiscard]] const char *what() const noexcept override { return m_description.c_str(); }

private:
    int m_number;
    std::string m_description;
};

namespace errors {

inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int CallFailed = 440;

// A number step whose result is too large for a double or has no finite value.
[[nodiscard]] inline RuntimeError overflow()
{
    return {Overflow, "Переполнение: результат вне диапазона чисел"};
}

[[nodiscard]] inline RuntimeError outOfMemory()
{
    return {OutOfMemory, "Недостаточно памяти"};
}

} // namespace errors
} // namespace app
