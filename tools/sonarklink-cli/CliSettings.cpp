#include "CliSettings.h"

#include "base/Places.h"
#include "base/UnsavedSettingsStore.h"
#include "base/ui/QtSettingsStore.h"

namespace cli {

std::unique_ptr<ISettingsStore> OpenSettings()
{
    return std::make_unique<CUnsavedSettingsStore>(std::make_unique<CQtSettingsStore>(Places::SettingsFile()));
}

}  // namespace cli
