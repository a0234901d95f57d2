#pragma once
// The exception of the stream layer for hard failures: a Windows system error
// code (see ErrorCodes.h) and the name of the stream it happened on.

#include <exception>
#include <string>
#include <string_view>

namespace StreamIO {

class CFileException : public std::exception {
public:
    CFileException(int error, std::u16string_view name);

    /// The Windows system error code, never 0.
    int GetError() const noexcept { return error_; }
    /// The name or path of the stream, as it was opened.
    const std::u16string& GetName() const noexcept { return name_; }
    /// "error <code>: <name>" in UTF-8, for logs.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int error_;
    std::u16string name_;
    std::string what_;
};

}  // namespace StreamIO
