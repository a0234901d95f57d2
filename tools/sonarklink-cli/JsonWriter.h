#pragma once
// A small JSON writer for the command line's --json output: UTF-8, members
// one per line and indented, number arrays on one line. The caller keeps
// the nesting right (keys only inside objects).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class CJsonWriter {
public:
    void BeginObject();
    void EndObject();
    /// `inlined`: all elements on one line (for numbers).
    void BeginArray(bool inlined = false);
    void EndArray();
    void Key(std::string_view key);

    void String(std::u16string_view text);
    void String(std::string_view utf8);
    void Int(long long value);
    void UInt(unsigned long long value);
    /// Shortest text that reads back as the same double; null for NaN and infinities.
    void Double(double value);
    void Bool(bool value);
    void Null();

    /// The document with a final line end.
    std::string Text() const { return out_ + "\n"; }

private:
    struct SLevel {
        bool inlined = false;
        int count = 0;
    };
    void BeforeValue();
    void Open(char bracket, bool inlined);
    void Close(char bracket);
    void Indent();
    void Quote(std::string_view utf8);

    std::string out_;
    std::vector<SLevel> levels_;
    bool afterKey_ = false;
};

}  // namespace cli
