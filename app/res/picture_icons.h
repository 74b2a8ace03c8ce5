// Icons of the program's pictures, each parsed once per run. QIcon(path)
// makes a new engine for every icon and reads and parses the SVG again for
// every size and mode it draws; the start-up made some 140 parses of 42
// pictures that way. These icons share one parsed picture per path and keep
// what they drew.
#pragma once

#include <QIcon>
#include <QString>

// The icon of the SVG picture at path, the same shared icon for every call
// with that path; a null icon when the picture cannot be loaded. Drawn at
// any size with the picture's proportions; the disabled and selected looks
// come from the platform, as for any other icon. User-interface thread only.
QIcon pictureIcon(const QString &path);
