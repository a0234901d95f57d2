#pragma once
// The program's painting (sonark_paint) needs a Qt GUI application for
// its fonts: the commands that draw (report, map) start one on the
// offscreen platform, whatever display the shell may have. Qt's own notes
// (a missing runtime folder, font fallbacks) are no concern of the
// command's user; its failures still reach standard error.

#include <QGuiApplication>
#include <array>
#include <memory>

namespace cli {

class COffscreenApp {
public:
    COffscreenApp();
    ~COffscreenApp();
    COffscreenApp(const COffscreenApp&) = delete;
    COffscreenApp& operator=(const COffscreenApp&) = delete;

private:
    char name_[15] = "sonarklink-cli";
    std::array<char*, 2> argv_{name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace cli
