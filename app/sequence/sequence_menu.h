// The sequence view's context menu (menu 124): the editing commands under
// the texts the menu shows for them. The items carry out the same commands
// as the main menu, with the same enabling.
#pragma once

#include <vector>

#include "core/command_table.h"

const std::vector<MenuItem> &sequenceContextMenu();
