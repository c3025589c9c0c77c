/*
 * Builds the scene file's text by appending to one string, which the print helpers share through a
 * single Printer. The environment is printed first, then the flat node list, in which the nodes
 * below a node follow it with a greater depth; the recursion turns that back into nested elements.
 * A start tag stays unfinished while it takes attributes and is then ended either as a leaf or
 * with children(), which needs a later close() with the same depth and tag. Nothing checks this
 * order, so a helper that breaks it prints malformed XML.
 */
#include "scene/ScenePrinter.h"

#include "scene/SceneFormat.h"


namespace kafle
{

namespace ScenePrinter
{

namespace
{

void appendEscaped(std::string& out, std::string_view value)
{
    static const char HEX[] = "0123456789ABCDEF";
    for (const char c : value)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it would
        // count as below 32 and be written as a reference.
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (byte < 32)
            {
                // Two hex digits from the halves of the byte: a newline (10) has the halves 0 and
                // 10 and gives &#x0A;. The array has no terminating zero, so its length is passed
                // along.
                const char reference[] = {'&', '#', 'x', HEX[byte >> 4], HEX[byte & 15], ';'};
                out.append(reference, sizeof reference);
            }
            else
                out += c;
        }
    }
}

// One element at a time, in the library's layout: an element starts at its
// indent, and its parent puts the newline before each child and before its
// own closing tag.
class Printer
{
public:
    // Keeps a reference, so the string must outlive the printer.
    explicit Printer(std::string& out) : out(out) {}

    void open(int depth, const char* tag)
    {
        out.append(size_t(depth) * 4, ' ');
        out += '<';
        out += tag;
    }
    // For text the scene supplies, such as names and materials: this one escapes, plain() does
    // not.
    void attribute(const char* name, std::string_view value) { appendAttribute(out, name, value); }
    // Names, numbers and the format's words hold nothing to escape.
    void plain(const char* name, const char* value)
    {
        out += ' ';
        out += name;
        out += "=\"";
        out += value;
        out += '"';
    }
    void number(const char* name, int value) { plain(name, std::to_string(value).c_str()); }
    // Six significant digits hide the tail a float shows when widened to double: 0.1f prints as
    // 0.1.
    void real(const char* name, float value) { plain(name, SceneFormat::formatReal(value).c_str()); }
    void leaf() { out += " />"; }
    void children() { out += '>'; }
    void child() { out += '\n'; }
    void close(int depth, const char* tag)
    {
        out += '\n';
        out.append(size_t(depth) * 4, ' ');
        out += "</";
        out += tag;
        out += '>';
    }

    // Begins with child(), so a caller adds no newline of its own; the same holds for colour().
    void vector(int depth, const char* tag, const float v[3])
    {
        child();
        open(depth, tag);
        real("x", v[0]);
        real("y", v[1]);
        real("z", v[2]);
        leaf();
    }
    void colour(int depth, const char* tag, const float rgb[3])
    {
        child();
        open(depth, tag);
        real("r", rgb[0]);
        real("g", rgb[1]);
        real("b", rgb[2]);
        leaf();
    }

private:
    std::string& out;
};

void printFog(Printer& p, const SceneRecords::Fog& fog)
{
    // Without a mode name nothing is written, unless keepNoFog asks for the absence to be stated:
    // then a leaf with mode "none" and no other attribute is printed.
    if (fog.modeName == nullptr && !fog.keepNoFog)
        return;
    p.child();
    p.open(2, "fog");
    if (fog.modeName == nullptr)
    {
        p.plain("mode", "none");
        p.leaf();
        return;
    }
    p.real("expDensity", fog.density);
    p.real("linearStart", fog.start);
    p.real("linearEnd", fog.end);
    p.plain("mode", fog.modeName);
    p.children();
    p.child();
    p.open(3, "colourDiffuse");
    p.real("r", fog.colour.r);
    p.real("g", fog.colour.g);
    p.real("b", fog.colour.b);
    p.real("a", fog.colour.a);
    p.leaf();
    p.close(2, "fog");
}

void printSky(Printer& p, const char* tag, const SceneRecords::Sky& sky, bool dome)
{
    if (!sky.present)
        return;
    p.child();
    p.open(2, tag);
    p.attribute("material", sky.material);
    // The box and the dome share one record type; these two values are written for the dome alone.
    if (dome)
    {
        p.real("curvature", sky.curvature);
        p.real("tiling", sky.tiling);
    }
    p.real("distance", sky.distance);
    p.plain("drawFirst", sky.drawFirst ? "true" : "false");
    p.leaf();
}

void printEnvironment(Printer& p, const SceneRecords& r)
{
    p.child();
    p.open(1, "environment");
    // Right even with neither fog nor sky, since the ambient colour below is written without a
    // condition and the element so has a child.
    p.children();
    printFog(p, r.fog);
    printSky(p, "skyBox", r.skyBox, false);
    printSky(p, "skyDome", r.skyDome, true);
    p.child();
    p.open(2, "colourAmbient");
    p.real("r", r.ambient.r);
    p.real("g", r.ambient.g);
    p.real("b", r.ambient.b);
    p.real("a", r.ambient.a);
    p.leaf();
    p.close(1, "environment");
}

void printEntity(Printer& p, int depth, const SceneRecords& r, const SceneRecords::Entity& e)
{
    p.child();
    p.open(depth, "entity");
    p.attribute("name", r.view(e.name));
    p.attribute("meshFile", r.names[e.mesh]);
    p.number("queryflag", int(e.queryBit));
    if (e.visible)
        p.plain("visible", "1");
    if (e.npc)
        p.plain("npc", "1");
    // Written in both states, as the reader takes a missing castShadows for true: leaving out a
    // false one would turn the shadows on.
    p.plain("castShadows", e.castShadows ? "1" : "0");
    // An entity without materials ends as a leaf, so that no empty <subentities> is printed.
    if (e.materialCount == 0)
    {
        p.leaf();
        return;
    }
    p.children();
    p.child();
    p.open(depth + 1, "subentities");
    p.children();
    // The reader assigns materials by their position in the list, so the run must be in sub-entity
    // order.
    for (uint32_t i = 0; i < e.materialCount; ++i)
    {
        p.child();
        p.open(depth + 2, "subentity");
        p.number("index", int(i));
        // Two steps: `materials` holds a run of name indices for the entity, and each of them
        // points into `names`. With firstMaterial 5 and i 2 this is names[materials[7]].
        p.attribute("materialName", r.names[r.materials[e.firstMaterial + i]]);
        p.leaf();
    }
    p.close(depth + 1, "subentities");
    p.close(depth, "entity");
}

void printLight(Printer& p, int depth, const SceneRecords& r, const SceneRecords::Light& l)
{
    p.child();
    p.open(depth, "light");
    p.attribute("name", r.view(l.name));
    // Appended as a C string, so typeName must not be null.
    p.plain("type", l.typeName);
    p.plain("castShadows", l.castShadows ? "1" : "0");
    p.children();
    p.colour(depth + 1, "colourDiffuse", l.diffuse);
    p.colour(depth + 1, "colourSpecular", l.specular);
    p.child();
    p.open(depth + 1, "lightAttenuation");
    p.real("range", l.range);
    p.real("constant", l.constant);
    p.real("linear", l.linear);
    p.real("quadratic", l.quadratic);
    p.leaf();
    p.close(depth, "light");
}

// The node at `index` and everything below it, at file depth `depth`; gives
// the index after its subtree.
size_t printNode(Printer& p, const SceneRecords& r, size_t index, int depth)
{
    const SceneRecords::Node& n = r.nodes[index];
    p.child();
    p.open(depth, "node");
    p.attribute("name", r.view(n.name));
    if (n.joint)
        p.plain("joint", "1");
    p.children();
    p.vector(depth + 1, "position", n.position);
    p.vector(depth + 1, "scale", n.scale);
    p.child();
    p.open(depth + 1, "rotation");
    p.real("qx", n.rotation[0]);
    p.real("qy", n.rotation[1]);
    p.real("qz", n.rotation[2]);
    p.real("qw", n.rotation[3]);
    p.leaf();
    for (uint32_t i = 0; i < n.attachedCount; ++i)
    {
        // Lights and entities share one run, which keeps their order; the flag tells which of the
        // two arrays a.index counts in.
        const SceneRecords::Attached& a = r.attached[n.firstAttached + i];
        if (a.light)
            printLight(p, depth + 1, r, r.lights[a.index]);
        else
            printEntity(p, depth + 1, r, r.entities[a.index]);
    }
    // The depth in the records, not the file depth, decides what belongs below this node. With
    // record depths 0, 1, 2, 1, 0 and index 0, the call for node 1 also prints node 2 and returns
    // 3, the call for node 3 returns 4, and node 4 ends the loop because its depth is not greater
    // than 0.
    size_t next = index + 1;
    while (next < r.nodes.size() && r.nodes[next].depth > n.depth)
        next = printNode(p, r, next, depth + 1);
    p.close(depth, "node");
    return next;
}

} // namespace

void appendAttribute(std::string& out, const char* name, std::string_view value)
{
    // the library takes values as C strings: a NUL ends one
    value = value.substr(0, value.find('\0'));
    // Chosen after the cut, so a double quote behind a NUL has no say.
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out += ' ';
    out += name;
    out += '=';
    out += quote;
    appendEscaped(out, value);
    out += quote;
}

std::string text(const SceneRecords& r)
{
    std::string out;
    // about 450 bytes an object in the usual scene: one allocation
    out.reserve(1024 + r.nodes.size() * 480);
    Printer p(out);
    p.open(0, "scene");
    p.children();
    printEnvironment(p, r);
    p.child();
    p.open(1, "nodes");
    // An empty list is the leaf <nodes />, which must not get a close().
    if (r.nodes.empty())
        p.leaf();
    else
    {
        p.children();
        // printNode returns at least i + 1, so the loop ends, and it steps from one top node to
        // the next.
        for (size_t i = 0; i < r.nodes.size();)
            i = printNode(p, r, i, 2);
        p.close(1, "nodes");
    }
    p.close(0, "scene");
    out += '\n';
    return out;
}

} // namespace ScenePrinter

} // namespace kafle
