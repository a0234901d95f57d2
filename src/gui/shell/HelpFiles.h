#pragma once
// Where the manual, the upgrade tool's help and the web pages are: help
// files are looked up in the working folder first, then in the program's
// read-only data folder; page addresses are settings with defaults from the
// string table. Pure, apart from looking at the disk.

#include <QString>
#include <QUrl>
#include <string_view>

class ISettingsStore;

/// Settings that name the pages and the upgrade tool.
inline constexpr std::string_view kHomePageSetting = "HomePage";
inline constexpr std::string_view kFeedbackPageSetting = "FeedbackPage";
inline constexpr std::string_view kUpgradeToolSetting = "UpgradeTool";

/// The read-only data folder: <prefix>/share/sonarklink beside the
/// program's bin folder, so that a build tree runs as installed.
QString ReadOnlyDataFolder();

/// The first of `workingFolder`/`name` and `dataFolder`/`name` that is a
/// file; empty when neither is.
QString FindHelpFile(const QString& workingFolder, const QString& dataFolder, const QString& name);

/// The address in setting `name`, else the string table's `defaultTextId`.
/// Only web addresses (http, https) are taken; anything else gives the default.
QUrl PageAddress(const ISettingsStore& settings, std::string_view name, int defaultTextId);

/// The upgrade tool's program: the setting's path (a bare name or relative
/// path counts from `programFolder`), by default `zvupgrade` there. A
/// setting in settings that others can change names no program to run:
/// empty then.
QString UpgradeToolPath(const ISettingsStore& settings, const QString& programFolder);
