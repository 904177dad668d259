// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_EDITORSWITCHES_H
#define SCRIVET_EDITOR_EDITORSWITCHES_H

#include "scrivet/editor/editoroptions.h"

#include <span>

// The editor options that are switched on and off: each with the command
// of its View menu item (whose menu text names it) and its member of
// EditorOptions. The View menu and the Settings sheet's View page both
// show this list, so that they store the same options.
struct EditorSwitch
{
    int commandId;
    bool EditorOptions::*option;
};

std::span<const EditorSwitch> EditorSwitches();

#endif
