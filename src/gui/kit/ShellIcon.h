#pragma once
// The program's icon (our own drawing, icons/sonarklink.svg): the windows'
// icon and the About dialog's picture.

#include <QIcon>

/// The icon; the resources it comes from are registered on first use
/// (they live in a static library, which the linker would drop otherwise).
QIcon ProgramIcon();
