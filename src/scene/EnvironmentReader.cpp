/*
 * Passes the children of one scene element on to the scene manager as fog, skies and ambient
 * light. read() looks up each kind of child by name and hands it to the method for it, which reads
 * attributes with fallback values and then makes one engine call. An engine exception from a sky
 * is caught in that sky's method, so the later children are still read. Nothing is kept between
 * calls.
 */
#include "scene/EnvironmentReader.h"

#include "scene/SceneFormat.h"
#include "scene/SceneReadLog.h"
#include "scene/SceneValueReader.h"

#include <OgreException.h>
#include <OgreSceneManager.h>
#include <tinyxml.h>
#include "Kafle.h"

namespace kafle
{

// The format's names map to the engine's values by a cast.
static_assert(int(SceneFormat::FogMode::None) == FOG_NONE && int(SceneFormat::FogMode::Exp) == FOG_EXP &&
                  int(SceneFormat::FogMode::Exp2) == FOG_EXP2 && int(SceneFormat::FogMode::Linear) == FOG_LINEAR,
              "SceneFormat::FogMode must equal FogMode");

// The resource group, value reader and log are held by reference, so they must outlive this
// reader.
EnvironmentReader::EnvironmentReader(SceneManager* sceneManager, const String& resourceGroup,
                                     const SceneValueReader& values, SceneReadLog& report)
    : sceneMgr(sceneManager), resourceGroup(resourceGroup), values(values), report(report)
{
}

// The order of the steps is fixed here, not by the file. FirstChildElement() gives the first
// match, so a second child of the same name is ignored, and a missing one leaves the scene
// manager's setting as it was.
void EnvironmentReader::read(TiXmlElement* element)
{
    if (TiXmlElement* child = element->FirstChildElement("fog"))
        fog(child);
    if (TiXmlElement* child = element->FirstChildElement("skyBox"))
        skyBox(child);
    if (TiXmlElement* child = element->FirstChildElement("skyDome"))
        skyDome(child);
    if (TiXmlElement* child = element->FirstChildElement("skyPlane"))
        skyPlane(child);
    if (TiXmlElement* child = element->FirstChildElement("clipping"))
    {
        // Read only for their checks: without a camera they have no effect.
        values.real(child, "near", 0);
        values.real(child, "far", 0);
    }
    if (TiXmlElement* child = element->FirstChildElement("colourAmbient"))
        sceneMgr->setAmbientLight(values.colour(child));
}

void EnvironmentReader::fog(TiXmlElement* element)
{
    // The values for each mode are read whatever the mode is: the engine uses the density for the
    // exponential modes and start and end for the linear one.
    const Real expDensity = values.real(element, "expDensity", 0.001f);
    const Real linearStart = values.real(element, "linearStart", 0);
    const Real linearEnd = values.real(element, "linearEnd", 1);
    // The cast relies on the static_assert above, which stops the build if the two enumerations
    // drift apart.
    const FogMode mode = FogMode(SceneFormat::fogModeFromName(values.text(element, "mode")));

    // Fog without a colourDiffuse child is white.
    ColourValue colour = ColourValue::White;
    if (TiXmlElement* child = element->FirstChildElement("colourDiffuse"))
        colour = values.colour(child);

    sceneMgr->setFog(mode, colour, expDensity, linearStart, linearEnd);
}

void EnvironmentReader::skyBox(TiXmlElement* element)
{
    const String material = values.text(element, "material");
    const Real distance = values.real(element, "distance", 5000);
    const bool drawFirst = values.boolean(element, "drawFirst", true);
    // Without a rotation child the box keeps the engine's own orientation.
    Quaternion rotation = Quaternion::IDENTITY;
    if (TiXmlElement* child = element->FirstChildElement("rotation"))
        rotation = values.quaternion(child);

    try
    {
        sceneMgr->setSkyBox(true, material, distance, drawFirst, rotation, resourceGroup);
    }
    catch (const Exception& e)
    {
        // The error names the material for the user, while the engine's own description goes only
        // to the log.
        report.error("[DotSceneLoader] Error creating the sky box!",
                     "the sky material " + material + " does not load");
        report.log(e.getDescription());
    }
}

void EnvironmentReader::skyDome(TiXmlElement* element)
{
    // Only noted in the log: reading goes on, and the engine call below decides whether an empty
    // name is an error.
    if (element->Attribute("material") == nullptr)
        report.log("[DotSceneLoader] Missing attribute material in <skyDome>, read as empty");
    const String material = values.text(element, "material");
    const Real curvature = values.real(element, "curvature", 10);
    const Real tiling = values.real(element, "tiling", 8);
    const Real distance = values.real(element, "distance", 4000);
    const bool drawFirst = values.boolean(element, "drawFirst", true);
    Quaternion rotation = Quaternion::IDENTITY;
    if (TiXmlElement* child = element->FirstChildElement("rotation"))
        rotation = values.quaternion(child);

    try
    {
        // The segment counts are spelled out only because the resource group comes after them in
        // the parameter list; -1 keeps all the rows of segments.
        sceneMgr->setSkyDome(true, material, curvature, tiling, distance, drawFirst, rotation,
                              16, 16, -1, resourceGroup);
    }
    catch (const Exception& e)
    {
        report.error("[DotSceneLoader] Error creating the sky dome!",
                     "the sky material " + material + " does not load");
        report.log(e.getDescription());
    }
}

void EnvironmentReader::skyPlane(TiXmlElement* element)
{
    const String material = values.text(element, "material");
    const Real planeX = values.real(element, "planeX", 0);
    // The engine's plane holds the points where normal · p + d = 0. With the fallback values that
    // is -y + 5000 = 0, a plane at height 5000 facing down.
    const Real planeY = values.real(element, "planeY", -1);
    const Real planeZ = values.real(element, "planeZ", 0);
    const Real planeD = values.real(element, "planeD", 5000);
    const Real scale = values.real(element, "scale", 1000);
    const Real bow = values.real(element, "bow", 0);
    const Real tiling = values.real(element, "tiling", 10);
    const bool drawFirst = values.boolean(element, "drawFirst", true);

    Plane plane;
    // The fields are set one by one because the engine's constructor from a normal and a constant
    // stores the constant negated. The normal is taken as written, without being normalised.
    plane.normal = Vector3(planeX, planeY, planeZ);
    plane.d = planeD;
    try
    {
        sceneMgr->setSkyPlane(true, plane, material, scale, tiling, drawFirst, bow, 1, 1,
                               resourceGroup);
    }
    catch (const Exception& e)
    {
        report.error("[DotSceneLoader] Error creating the sky plane!",
                     "the sky material " + material + " does not load");
        report.log(e.getDescription());
    }
}

} // namespace kafle
