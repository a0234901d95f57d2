/*
 * Builds the command line's settings store: the Qt store on Places::SettingsFile(), wrapped in
 * CUnsavedSettingsStore.
 */
#include "CliSettings.h"

#include "base/Places.h"
#include "base/ui/QtSettingsStore.h"
#include "base/UnsavedSettingsStore.h"

namespace cli {

std::unique_ptr<ISettingsStore> OpenSettings()
{
    return std::make_unique<CUnsavedSettingsStore>(std::make_unique<CQtSettingsStore>(Places::SettingsFile()));
}

}  // namespace cli
