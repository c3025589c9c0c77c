/*
 * Turns the attributes of one XML element into engine values: text, numbers, flags, vectors,
 * rotations and colours. Each lookup goes through attribute(), so its length limit holds for every
 * kind of value. An absent attribute gives the caller's default, while a number that is present
 * but unreadable gives 0. The vector, rotation and colour readers are built on required(), which
 * logs an absent attribute and goes on with 0, so a bad element still yields a usable value.
 */
#include "scene/SceneValueReader.h"

#include "scene/SceneFormat.h"

#include <OgreStringConverter.h>
#include <tinyxml.h>

#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace
{
bool finiteQuaternion(const Quaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
} // namespace

SceneValueReader::SceneValueReader(Log log) : report(std::move(log)) {}

const char* SceneValueReader::attribute(TiXmlElement* element, const char* attrib) const
{
    // The std::string overload gives the length without scanning the text. The pointer returned
    // below points into the element, so it must not be kept past a change to the attribute or the
    // element's end.
    const std::string* value = element->Attribute(std::string(attrib));
    if (value == nullptr)
        return nullptr;
    if (value->size() > MAX_VALUE_BYTES)
    {
        report(String("[DotSceneLoader] Attribute ") + attrib + " of <" + element->ValueStr() + "> is " +
               std::to_string(value->size()) + " bytes long; the longest read is " +
               std::to_string(MAX_VALUE_BYTES) + ", so it is taken as absent");
        return nullptr;
    }
    return value->c_str();
}

String SceneValueReader::text(TiXmlElement* element, const String& attrib, const String& defaultValue) const
{
    const char* value = attribute(element, attrib.c_str());
    return value ? String(value) : defaultValue;
}

Real SceneValueReader::real(TiXmlElement* element, const String& attrib, Real defaultValue) const
{
    const char* text = attribute(element, attrib.c_str());
    if (text == nullptr)
        return defaultValue;
    Real value = 0;
    // Text that does not parse gives 0 without a log line, and not the default: a colour with
    // a="abc" gets alpha 0, not 1.
    if (!StringConverter::parse(text, value))
        return 0;
    // The converter takes "nan", "inf" and 1e300 (as infinity); such values
    // would poison transforms, so they count as text that does not parse.
    if (!std::isfinite(value))
    {
        report("[DotSceneLoader] Value " + String(text) + " of " + attrib + " in <" + element->ValueStr() +
             "> is not a finite number, read as 0");
        return 0;
    }
    return value;
}

uint32 SceneValueReader::unsignedInt(TiXmlElement* element, const String& attrib, uint32 defaultValue) const
{
    const char* text = attribute(element, attrib.c_str());
    if (text == nullptr)
        return defaultValue;
    uint32 value = 0;
    return StringConverter::parse(text, value) ? value : 0;
}

bool SceneValueReader::boolean(TiXmlElement* element, const String& attrib, bool defaultValue) const
{
    const char* text = attribute(element, attrib.c_str());
    if (text == nullptr)
        return defaultValue;
    return SceneFormat::parseBool(text);
}

Real SceneValueReader::required(TiXmlElement* element, const char* attrib) const
{
    // An over-long value also lands here, since attribute() reports it as absent: it leaves two
    // log lines and reads as 0.
    if (attribute(element, attrib) == nullptr)
    {
        report(String("[DotSceneLoader] Missing attribute ") + attrib + " in <" + element->ValueStr() +
             ">, read as 0");
        return 0;
    }
    return real(element, attrib, 0);
}

Vector3 SceneValueReader::vector3(TiXmlElement* element) const
{
    // Separate locals fix the order of the reads, and so of the log lines; function arguments may
    // be evaluated in any order.
    const Real x = required(element, "x");
    const Real y = required(element, "y");
    const Real z = required(element, "z");
    return Vector3(x, y, z);
}

Quaternion SceneValueReader::quaternion(TiXmlElement* element) const
{
    Quaternion orientation = Quaternion::IDENTITY;
    // The first attribute of each form selects it, quaternion before axis and angle. With none of
    // the three present the identity goes through unlogged.
    if (attribute(element, "qx"))
    {
        const Real x = required(element, "qx");
        const Real y = required(element, "qy");
        const Real z = required(element, "qz");
        const Real w = required(element, "qw");
        // The constructor takes w first, unlike the order read above.
        orientation = Quaternion(w, x, y, z);
    }
    else if (attribute(element, "axisX"))
    {
        const Real x = required(element, "axisX");
        const Real y = required(element, "axisY");
        const Real z = required(element, "axisZ");
        const Real angle = required(element, "angle");
        // The angle is in degrees: 90 about (0, 1, 0) gives w and y of about 0.707.
        orientation.FromAngleAxis(Degree(angle), Vector3(x, y, z));
    }
    else if (attribute(element, "angleX"))
    {
        // Called only for their log lines about missing attributes; the values are dropped.
        required(element, "angleX");
        required(element, "angleY");
        required(element, "angleZ");
        report("[DotSceneLoader] Rotation by angleX, angleY, angleZ is not supported, identity used");
        return Quaternion::IDENTITY;
    }

    // A zero quaternion (for example all four values missing) cannot be
    // normalised and would turn the node's transform into NaN.
    const Real norm = orientation.Norm();
    // Written as !(norm > ...) so that a NaN norm fails too. Finite components can still overflow
    // when squared, 1e20 in single precision for one, hence the separate test of the norm.
    if (!finiteQuaternion(orientation) || !(norm > 1e-12f) || !std::isfinite(norm))
    {
        report("[DotSceneLoader] Rotation in <" + element->ValueStr() + "> is not a valid orientation, identity used");
        return Quaternion::IDENTITY;
    }
    // Not normalised here: (0, 0, 0, 2) comes back with its length of 2.
    return orientation;
}

ColourValue SceneValueReader::colour(TiXmlElement* element) const
{
    const Real r = required(element, "r");
    const Real g = required(element, "g");
    const Real b = required(element, "b");
    // Alpha alone is optional: absent, it means opaque and is not logged.
    const Real a = real(element, "a", 1);
    return ColourValue(r, g, b, a);
}

// vector3() does not apply this range check itself, so its callers must ask. One coordinate out of
// range fails the whole vector.
bool SceneValueReader::sane(const Vector3& v)
{
    return SceneFormat::saneCoordinate(v.x) && SceneFormat::saneCoordinate(v.y) && SceneFormat::saneCoordinate(v.z);
}

} // namespace kafle
