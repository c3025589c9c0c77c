#pragma once

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <functional>
#include "Kafle.h"

class TiXmlElement;

namespace kafle
{

// Reads the values of scene and object file elements, and says whether a
// value may be used. Bad values are reported through the log function with a
// "[DotSceneLoader] " line and read as stated per reader; reading never
// throws. No engine root needed.
class SceneValueReader
{
public:
    using Log = std::function<void(const String&)>;
    explicit SceneValueReader(Log log);

    // The attribute's text; the default when it is absent.
    String text(TiXmlElement* element, const String& attrib, const String& defaultValue = "") const;
    // The attribute as a number: the default when absent, 0 when its text
    // does not parse or is not a finite number (the latter logged).
    Real real(TiXmlElement* element, const String& attrib, Real defaultValue = 0) const;
    // The default when absent, 0 when the text is no unsigned number.
    uint32 unsignedInt(TiXmlElement* element, const String& attrib, uint32 defaultValue = 0) const;
    // The default when absent, else SceneFormat::parseBool.
    bool boolean(TiXmlElement* element, const String& attrib, bool defaultValue = false) const;
    // A number the element must have: 0 and a logged line when absent.
    Real required(TiXmlElement* element, const char* attrib) const;

    // x, y, z, each required.
    Vector3 vector3(TiXmlElement* element) const;
    // qx, qy, qz, qw; or axisX, axisY, axisZ and angle in degrees; each of a
    // form required. Identity, logged, for angleX/angleY/angleZ (not
    // supported), for no form, and for a quaternion that cannot be
    // normalised (zero, or not finite).
    Quaternion quaternion(TiXmlElement* element) const;
    // r, g, b required; a optional (1).
    ColourValue colour(TiXmlElement* element) const;

    // Every coordinate finite and within SceneFormat::MAX_COORDINATE.
    static bool sane(const Vector3& v);

    // Longest attribute value read, in bytes: names, mesh and material names
    // and numbers are all far shorter. A longer value is taken as absent,
    // logged, so that no name or log line carries megabytes.
    static constexpr size_t MAX_VALUE_BYTES = 4096;

private:
    // The attribute's text, or null when it is absent or longer than
    // MAX_VALUE_BYTES (logged).
    const char* attribute(TiXmlElement* element, const char* attrib) const;

    Log report;
};

} // namespace kafle
