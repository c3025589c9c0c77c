// The GUI kit in the build's world: MyGUI resource files parse, every file
// they name is found through the resource group the GUI loads from, skin
// rectangles lie inside their textures, and the names layouts rely on exist.

#include "support/HeadlessOgre.h"

#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const std::string kGroup = "General";

// XML files of the GUI folder: resource files and layouts.
std::vector<std::string> guiXmlFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(worldPath("Media/gui")))
    {
        const std::string ext = entry.path().extension().string();
        if (ext == ".xml" || ext == ".layout")
            files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void forEachElement(const TiXmlElement* element, const std::function<void(const TiXmlElement&)>& visit)
{
    for (; element; element = element->NextSiblingElement())
    {
        visit(*element);
        forEachElement(element->FirstChildElement(), visit);
    }
}

std::string attribute(const TiXmlElement& e, const char* name)
{
    const char* v = e.Attribute(name);
    return v ? v : "";
}

// Value of <Property key="..."/> children of an element.
std::string property(const TiXmlElement& e, const std::string& key)
{
    for (const TiXmlElement* p = e.FirstChildElement("Property"); p; p = p->NextSiblingElement("Property"))
        if (attribute(*p, "key") == key)
            return attribute(*p, "value");
    return "";
}

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
};

bool parseRect(const std::string& text, Rect& r)
{
    std::istringstream in(text);
    return bool(in >> r.x >> r.y >> r.w >> r.h);
}

class GuiKit : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("gui");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
            "/usr/share/fonts/truetype/dejavu", "FileSystem", kGroup);
        initialiseGroups();
        for (const std::string& name : guiXmlFiles())
        {
            auto doc = std::make_unique<TiXmlDocument>(worldPath("Media/gui/" + name));
            if (doc->LoadFile())
                docs[name] = std::move(doc);
        }
    }

    void forEachInKit(const std::function<void(const std::string& file, const TiXmlElement&)>& visit)
    {
        for (const auto& [file, doc] : docs)
            forEachElement(doc->RootElement(), [&](const TiXmlElement& e) { visit(file, e); });
    }

    bool found(const std::string& name)
    {
        return Ogre::ResourceGroupManager::getSingleton().resourceExists(kGroup, name);
    }

    // Size of an image found through the group, read with the image codec.
    Ogre::Image image(const std::string& name)
    {
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(name, kGroup);
        Ogre::String base, ext;
        Ogre::StringUtil::splitBaseFilename(name, base, ext);
        Ogre::Image img;
        img.load(stream, ext);
        return img;
    }

    std::map<std::string, std::unique_ptr<TiXmlDocument>> docs;
};

TEST_F(GuiKit, EveryXmlFileParses)
{
    const auto files = guiXmlFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files)
    {
        TiXmlDocument doc(worldPath("Media/gui/" + name));
        EXPECT_TRUE(doc.LoadFile()) << name << ": " << doc.ErrorDesc() << " at line " << doc.ErrorRow();
    }
}

// Textures of skins and image sets, layout images, listed files and font
// sources must all be found through the group, or the GUI draws nothing.
TEST_F(GuiKit, EveryNamedFileIsFound)
{
    std::set<std::string> named;
    forEachInKit([&](const std::string& file, const TiXmlElement& e) {
        const std::string tag = e.Value();
        auto expectFound = [&](const std::string& name) {
            named.insert(name);
            EXPECT_TRUE(found(name)) << file << " names " << name << " (<" << tag << ">)";
        };
        if ((tag == "Resource" || tag == "Group") && e.Attribute("texture"))
            expectFound(attribute(e, "texture"));
        if (tag == "List")
            expectFound(attribute(e, "file"));
        if (tag == "Resource" && attribute(e, "type") == "ResourceTrueTypeFont")
            expectFound(property(e, "Source"));
        if (tag == "Widget" && !property(e, "ImageTexture").empty())
            expectFound(property(e, "ImageTexture"));
    });
    // The generated atlas, the loading image and the fonts are among them.
    for (const char* name : {"kafle_skin.png", "kafle_loading.png", "DejaVuSans.ttf", "MyGUI_KafleSkin.xml"})
        EXPECT_TRUE(named.count(name)) << name << " is named by no GUI resource";
    // The GUI platform loads its shaders by these names.
    EXPECT_TRUE(found("MyGUI_Ogre_VP.glsl"));
    EXPECT_TRUE(found("MyGUI_Ogre_FP.glsl"));
}

// A state rectangle outside the atlas samples neighbouring frames or clamps;
// an image-set frame outside it draws garbage for the pointer.
TEST_F(GuiKit, SkinRectanglesLieInsideTheirTextures)
{
    std::map<std::string, std::pair<int, int>> sizes;
    auto sizeOf = [&](const std::string& texture) {
        auto it = sizes.find(texture);
        if (it == sizes.end())
        {
            const Ogre::Image img = image(texture);
            it = sizes.emplace(texture, std::make_pair(int(img.getWidth()), int(img.getHeight()))).first;
        }
        return it->second;
    };
    auto expectInside = [](const Rect& r, std::pair<int, int> size, const std::string& where) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= size.first &&
                    r.y + r.h <= size.second)
            << where << ": " << r.x << " " << r.y << " " << r.w << " " << r.h << " outside " << size.first
            << " x " << size.second;
    };

    int checked = 0;
    forEachInKit([&](const std::string& file, const TiXmlElement& e) {
        const std::string tag = e.Value();
        if (tag == "Resource" && attribute(e, "type") == "ResourceSkin" && e.Attribute("texture"))
        {
            const auto size = sizeOf(attribute(e, "texture"));
            for (const TiXmlElement* b = e.FirstChildElement("BasisSkin"); b; b = b->NextSiblingElement("BasisSkin"))
                for (const TiXmlElement* s = b->FirstChildElement("State"); s; s = s->NextSiblingElement("State"))
                {
                    if (!s->Attribute("offset"))
                        continue; // text states carry colours only
                    Rect r;
                    const std::string where = file + " skin " + attribute(e, "name") + " state " + attribute(*s, "name");
                    ASSERT_TRUE(parseRect(attribute(*s, "offset"), r)) << where;
                    expectInside(r, size, where);
                    ++checked;
                }
        }
        if (tag == "Group" && e.Attribute("texture"))
        {
            const auto size = sizeOf(attribute(e, "texture"));
            Rect frameSize;
            std::istringstream(attribute(e, "size")) >> frameSize.w >> frameSize.h;
            forEachElement(e.FirstChildElement(), [&](const TiXmlElement& f) {
                if (std::string(f.Value()) != "Frame")
                    return;
                Rect r = frameSize;
                std::istringstream(attribute(f, "point")) >> r.x >> r.y;
                expectInside(r, size, file + " image group " + attribute(e, "name"));
                ++checked;
            });
        }
    });
    EXPECT_GT(checked, 0) << "no textured skin found";
}

// A widget whose skin is missing falls back to an invisible default, so a
// typo in a layout or template shows up only as an empty spot on screen.
TEST_F(GuiKit, EveryWidgetSkinIsDefined)
{
    std::set<std::string> skins;
    forEachInKit([&](const std::string&, const TiXmlElement& e) {
        const std::string type = attribute(e, "type");
        if (std::string(e.Value()) == "Resource" && (type == "ResourceSkin" || type == "ResourceLayout"))
            skins.insert(attribute(e, "name"));
    });
    forEachInKit([&](const std::string& file, const TiXmlElement& e) {
        if (std::string(e.Value()) != "Widget" || !e.Attribute("skin"))
            return;
        const std::string skin = attribute(e, "skin");
        EXPECT_TRUE(skin.empty() || skins.count(skin)) << file << ": widget " << attribute(e, "name")
                                                       << " uses undefined skin " << skin;
    });
}

// Names that the editor code and the layouts of the other windows use.
TEST_F(GuiKit, NamesTheEditorReliesOnAreDefined)
{
    std::map<std::string, std::set<std::string>> defined; // kind -> names
    forEachInKit([&](const std::string&, const TiXmlElement& e) {
        const std::string tag = e.Value();
        if (tag == "Resource")
            defined[attribute(e, "type")].insert(attribute(e, "name"));
        if (tag == "Layer")
            defined["Layer"].insert(attribute(e, "name"));
        if (tag == "Widget" && e.Attribute("name"))
            defined["Widget"].insert(attribute(e, "name"));
    });
    auto skinOrTemplate = [&](const std::string& name) {
        return defined["ResourceSkin"].count(name) + defined["ResourceLayout"].count(name) > 0;
    };

    for (const char* skin : {"Button", "CheckBox", "ComboBox", "EditBox", "EditBoxStretch", "WordWrapEmpty",
                             "ImageBox", "ListBox", "MenuBar", "PopupMenu", "MenuItem", "ScrollBarH",
                             "ScrollBarV", "SliderH", "TabControl", "TabItem", "TextBox", "Window", "WindowCX",
                             "WindowC", "PanelSkin", "Panel", "WhiteSkin", "ClientEmpty"})
        EXPECT_TRUE(skinOrTemplate(skin)) << "skin " << skin;
    for (const char* pointer : {"arrow", "hand"})
        EXPECT_TRUE(defined["ResourceImageSetPointer"].count(pointer)) << "pointer " << pointer;
    for (const char* layer : {"Back", "Overlapped", "Popup", "Pointer"})
        EXPECT_TRUE(defined["Layer"].count(layer)) << "layer " << layer;
    EXPECT_TRUE(defined["ResourceTrueTypeFont"].count("Default"));
    // The application shows and hides the loading image by this name.
    EXPECT_TRUE(defined["Widget"].count("loading"));
}
} // namespace
