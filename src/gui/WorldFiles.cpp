/*
 * Connects four menu entries to one shared file dialog and carries the chosen path to the
 * terrain's heights or layer image. A click handler fills a request whose chosen callback calls
 * the matching import or export method, and the string that method returns is its outcome.
 * Heightmap import has a second path beside this: each change in the dialog stores the draft and
 * picks the preview's file, frameStarted polls for the finished read, and showPreview turns both
 * into text. Imports are handed to WorldEdits, while exports read the live data directly.
 */
#include "gui/WorldFiles.h"

#include <OgreLogManager.h>

#include "world/WorldEdits.h"
#include "terrain/HeightmapInterchange.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// Drops the line when no log manager exists, so callers need no check of their own.
void logLine(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}
}

WorldFiles::WorldFiles(MyGUI::Gui* gui, const std::string& worldFolder, TerrainPager* pager,
                       WorldEdits* edits, std::function<void(const std::string&)> notice)
    : gui(gui), dialog(new FileDialog(gui, worldFolder)), pager(pager), edits(edits), notice(std::move(notice))
{
    // The delegate holds a bare pointer to this object, so the destructor must remove an equal
    // one.
    gui->eventFrameStart += MyGUI::newDelegate(this, &WorldFiles::frameStarted);
    const std::pair<const char*, void (WorldFiles::*)(MyGUI::Widget*)> entries[] = {
        {"pop/importheights", &WorldFiles::importHeightmapClicked},
        {"pop/exportheights", &WorldFiles::exportHeightmapClicked},
        {"pop/importlayers", &WorldFiles::importLayerImageClicked},
        {"pop/exportlayers", &WorldFiles::exportLayerImageClicked},
    };
    // The menu must be loaded before this object is built: each item found is used at once.
    for (const auto& [name, handler] : entries)
        gui->findWidget<MyGUI::MenuItem>(name)->eventMouseButtonClick += MyGUI::newDelegate(this, handler);
}

WorldFiles::~WorldFiles()
{
    // Unsubscribe before the dialog goes, because a frame can reach it through showPreview.
    gui->eventFrameStart -= MyGUI::newDelegate(this, &WorldFiles::frameStarted);
    delete dialog;
}

void WorldFiles::frameStarted(float)
{
    // The text is rebuilt here only when poll() reports a change, so other frames leave the dialog
    // alone.
    if (preview.poll())
        showPreview();
}

// Builds the text from the preview's state, the draft's range and the terrain's size. It runs both
// when the dialog's fields change and when a read finishes, so it must cope with every state of
// the preview.
void WorldFiles::showPreview()
{
    std::string text;
    switch (preview.state())
    {
    case HeightmapPreview::State::None:
        text = InterchangeMath::ruleText();
        break;
    case HeightmapPreview::State::Failed:
        text = "Cannot be imported: " + preview.error();
        break;
    case HeightmapPreview::State::Reading:
    case HeightmapPreview::State::Ready:
    {
        // Looked up on each call and not kept; without a terrain the size passed on is 0 by 0.
        Heightmap* terrain = pager ? pager->getHeightmap() : nullptr;
        // While the file is still being read there are no values yet, so previewText gets the
        // header and a null pointer.
        const auto values = preview.state() == HeightmapPreview::State::Ready ? preview.values() : nullptr;
        text = HeightmapInterchange::previewText(preview.header(), values.get(), draft.range, draft.rangeOk,
                                                 terrain ? terrain->getWidth() : 0, terrain ? terrain->getHeight() : 0);
        break;
    }
    }
    dialog->setPreview(text);
    // once per file and range, for the log reader (and window tests)
    if (preview.state() == HeightmapPreview::State::Ready && text != loggedPreview)
    {
        // The text is kept with its line breaks, since the next call compares it with a freshly
        // built one; only the copy is changed for the log, where "a\nb" becomes "a;b".
        loggedPreview = text;
        std::string line = text;
        for (char& c : line)
            if (c == '\n')
                c = ';';
        logLine("Import preview: '" + preview.path() + "': " + line);
    }
}

bool WorldFiles::dialogOpen() const
{
    return dialog->isOpen();
}

bool WorldFiles::keyPressed(MyGUI::KeyCode key)
{
    return dialog->keyPressed(key);
}

// Every check and conversion that can return an error comes before importHeights, so a refused
// file never reaches the edit history. Keep new checks above that call.
std::string WorldFiles::importHeightmap(const std::string& path,
                                        const std::optional<InterchangeMath::HeightRange>& range)
{
    Heightmap* terrain = pager ? pager->getHeightmap() : nullptr;
    if (terrain == nullptr || edits == nullptr)
        return "there is no world to import into";
    // the values the preview has read, or read now
    preview.choose(path);
    // Null here means the read gave nothing usable; the preview's own error is then preferred, and
    // the general message covers an empty one.
    const auto values = preview.values();
    if (!values)
        return preview.error().empty() ? "'" + path + "' cannot be read" : preview.error();
    // Fits the file's values to the terrain's present size; range is passed on even when it is
    // empty, so fitHeightmap settles what that means.
    const HeightmapInterchange::Heights heights =
        HeightmapInterchange::fitHeightmap(*values, terrain->getWidth(), terrain->getHeight(), range);
    if (!heights.ok())
        return heights.error;
    edits->importHeights(heights.samples, "Import heightmap");
    logLine("Import: heightmap read from '" + path + "'");
    // Dropped only after success: after a failed fit the preview stays, ready for another try with
    // a different range.
    preview.forget();
    return "";
}

std::string WorldFiles::exportHeightmap(const std::string& path)
{
    Heightmap* terrain = pager ? pager->getHeightmap() : nullptr;
    // A heightmap object can exist without sample data, so both are checked before the pointer is
    // handed to the exporter.
    if (terrain == nullptr || terrain->getTerrainDataPtr() == nullptr)
        return "there is no heightmap to export";
    const std::string problem = HeightmapInterchange::exportHeightmap(path, terrain->getTerrainDataPtr(),
                                                                      terrain->getWidth(), terrain->getHeight());
    if (!problem.empty())
        return problem;
    logLine("Export: heightmap written to '" + path + "'");
    // An empty std::function throws when called, so the message is optional.
    if (notice)
        notice("The heightmap has been exported to\n" + path);
    return "";
}

// Has no preview stage: the file is read during this call, and any error returns before the edit
// is made.
std::string WorldFiles::importLayerImage(const std::string& path)
{
    LayerImage* layers = pager ? pager->getLayerImage() : nullptr;
    if (layers == nullptr || layers->getImage().getData() == nullptr || edits == nullptr)
        return "there is no layer image to import into";
    Ogre::Image& image = layers->getImage();
    // The current image's width, height and format go along, so the reader knows what the result
    // has to match.
    const HeightmapInterchange::ImportedLayers read =
        HeightmapInterchange::importLayerImage(path, long(image.getWidth()), long(image.getHeight()),
                                               image.getFormat());
    if (!read.ok())
        return read.error;
    edits->importLayerImage(read.image, "Import layer image");
    logLine("Import: layer image read from '" + path + "'");
    return "";
}

// Works on the live image without copying it here; the log line and the notice follow only when
// the exporter returned no problem.
std::string WorldFiles::exportLayerImage(const std::string& path)
{
    LayerImage* layers = pager ? pager->getLayerImage() : nullptr;
    if (layers == nullptr || layers->getImage().getData() == nullptr)
        return "there is no layer image to export";
    const std::string problem = HeightmapInterchange::exportLayerImage(path, layers->getImage());
    if (!problem.empty())
        return problem;
    logLine("Export: layer image written to '" + path + "'");
    if (notice)
        notice("The layer image has been exported to\n" + path);
    return "";
}

// The one request that asks for a height range and sets the cancelled and changed callbacks, which
// tie the dialog to the preview. The callbacks capture this, so they may run only while this
// object lives.
void WorldFiles::importHeightmapClicked(MyGUI::Widget*)
{
    FileDialog::Request r;
    r.title = "Import heightmap";
    r.purpose = FileBrowser::Purpose::Open;
    r.extensions = HeightmapInterchange::heightmapExtensions();
    r.okCaption = "Import";
    r.askHeightRange = true;
    r.chosen = [this](const FileDialog::Choice& c) { return importHeightmap(c.path, c.range); };
    r.cancelled = [this] { preview.forget(); };
    r.changed = [this](const FileDialog::Draft& d) {
        // Stored before showPreview, which reads the range from draft and not from an argument.
        draft = d;
        preview.choose(d.path);
        showPreview();
    };
    // Forgetting the last logged text lets the same file and range be logged again when the dialog
    // is opened anew.
    loggedPreview.clear();
    dialog->open(std::move(r));
}

// Leaves cancelled and changed unset, so an export never touches the heightmap preview.
void WorldFiles::exportHeightmapClicked(MyGUI::Widget*)
{
    FileDialog::Request r;
    r.title = "Export heightmap";
    r.purpose = FileBrowser::Purpose::Save;
    r.extensions = HeightmapInterchange::heightmapExtensions();
    r.name = "heightmap.png";
    r.okCaption = "Export";
    r.chosen = [this](const FileDialog::Choice& c) { return exportHeightmap(c.path); };
    dialog->open(std::move(r));
}

void WorldFiles::importLayerImageClicked(MyGUI::Widget*)
{
    FileDialog::Request r;
    r.title = "Import layer image";
    r.purpose = FileBrowser::Purpose::Open;
    r.extensions = HeightmapInterchange::layerImageExtensions();
    r.okCaption = "Import";
    r.chosen = [this](const FileDialog::Choice& c) { return importLayerImage(c.path); };
    // The request is moved, so r must not be used after this.
    dialog->open(std::move(r));
}

void WorldFiles::exportLayerImageClicked(MyGUI::Widget*)
{
    FileDialog::Request r;
    r.title = "Export layer image";
    r.purpose = FileBrowser::Purpose::Save;
    r.extensions = HeightmapInterchange::layerImageExtensions();
    r.name = "layers.png";
    r.okCaption = "Export";
    // The dialog gets the method's string back, so an export error reaches it the same way as an
    // import error.
    r.chosen = [this](const FileDialog::Choice& c) { return exportLayerImage(c.path); };
    dialog->open(std::move(r));
}

} // namespace gui

} // namespace kafle
