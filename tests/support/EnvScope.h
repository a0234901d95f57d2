#pragma once
// An environment variable set (or removed) for a scope and put back at its
// end, for tests of code that reads the environment (libpq's PGPASSFILE,
// the program's data folder).

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class EnvScope {
public:
    /// `value` nothing removes the variable for the scope.
    EnvScope(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvScope()
    {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace testsupport
