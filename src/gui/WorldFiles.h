#pragma once

#include <MyGUI.h>

#include <functional>
#include <optional>
#include <string>

#include "gui/FileDialog.h"
#include "terrain/HeightmapPreview.h"
#include "terrain/InterchangeMath.h"
#include "Kafle.h"

namespace kafle
{

class WorldEdits;
class TerrainPager;

namespace gui
{

// The World menu's "Import heightmap…", "Export heightmap…", "Import layer
// image…" and "Export layer image…": each opens the file dialog, and what
// it chooses is read or written here. An import is one step of the edit
// history; a failure is shown in the dialog, which stays open, and leaves
// the world as it was. Before a heightmap import the dialog shows what the
// chosen file will give (its size, kind, values and heights), read once per
// file on a worker and kept for the import.
class WorldFiles
{
public:
    // worldFolder: where the dialog first looks. notice: shows a message
    // after an export.
    WorldFiles(MyGUI::Gui* gui, const std::string& worldFolder, TerrainPager* pager, WorldEdits* edits,
               std::function<void(const std::string&)> notice);
    ~WorldFiles();

    // The dialog is open: it takes the mouse and Enter and Escape.
    bool dialogOpen() const;
    bool keyPressed(MyGUI::KeyCode key);
    // Takes a finished read of the chosen file into the preview (every frame).
    void frameStarted(float seconds);

    // What the menu entries do; empty on success, else the dialog's message.
    std::string importHeightmap(const std::string& path, const std::optional<InterchangeMath::HeightRange>& range);
    std::string exportHeightmap(const std::string& path);
    std::string importLayerImage(const std::string& path);
    std::string exportLayerImage(const std::string& path);

private:
    void importHeightmapClicked(MyGUI::Widget*);
    void exportHeightmapClicked(MyGUI::Widget*);
    void importLayerImageClicked(MyGUI::Widget*);
    void exportLayerImageClicked(MyGUI::Widget*);
    // The import dialog's preview line for the chosen file and fields.
    void showPreview();

    MyGUI::Gui* gui;
    FileDialog* dialog;
    HeightmapPreview preview;
    FileDialog::Draft draft;
    std::string loggedPreview;
    TerrainPager* pager;
    WorldEdits* edits;
    std::function<void(const std::string&)> notice;
};

} // namespace gui

} // namespace kafle
