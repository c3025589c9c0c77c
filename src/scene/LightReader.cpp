/*
 * Builds one engine light from an XML element. read() settles the name, creates and attaches the
 * light, then applies the optional children, with range() and attenuation() handling the two that
 * carry several numbers. From creation on, everything runs in one try block, so an engine
 * exception at any step removes the half-made light and yields null.
 */
#include "scene/LightReader.h"

#include "scene/SceneFormat.h"
#include "scene/SceneReadLog.h"
#include "scene/SceneValueReader.h"

#include <OgreException.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>
#include "Kafle.h"

namespace kafle
{

namespace
{

// The format's names map to the engine's values by a cast.
static_assert(int(SceneFormat::LightType::Point) == Light::LT_POINT &&
                  int(SceneFormat::LightType::Directional) == Light::LT_DIRECTIONAL &&
                  int(SceneFormat::LightType::Spot) == Light::LT_SPOTLIGHT,
              "SceneFormat::LightType must equal Light::LightTypes");

// A light keeps a position and direction of its own relative to its node.
// The engine marks these setters deprecated in favour of moving the node,
// which would change the scene graph the file describes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void setLightPosition(Light* light, const Vector3& position) { light->setPosition(position); }
void setLightDirection(Light* light, const Vector3& direction) { light->setDirection(direction); }
#pragma GCC diagnostic pop

} // namespace

// The value reader and log are held by reference and must outlive this reader; the suffix function
// is moved in and owned.
LightReader::LightReader(SceneManager* sceneManager, const SceneValueReader& values, SceneReadLog& report,
                         std::function<String()> suffix)
    : sceneMgr(sceneManager), values(values), report(report), suffix(std::move(suffix))
{
}

Light* LightReader::read(TiXmlElement* element, SceneNode* parent)
{
    String name = values.text(element, "name");
    // With "lamp" taken and a suffix of "123", the light is called "lamp123". If that is taken
    // too, createLight() throws and the handler below reports it.
    if (sceneMgr->hasLight(name))
        name += suffix(); // once: the extended name is not tested again

    // Declared outside the try block so that the handler can tell whether there is a light to
    // destroy.
    Light* light = nullptr;
    try
    {
        light = sceneMgr->createLight(name);
        // Attached before its values are read; without a parent the light still belongs to the
        // scene manager but hangs on no node.
        if (parent != nullptr)
            parent->attachObject(light);

        SceneFormat::LightType type;
        // The type variable has no value until the look-up succeeds, so it is read only then. An
        // unknown name leaves the light with the type it was created with.
        if (SceneFormat::lightTypeFromName(values.text(element, "type"), type))
            light->setType(Light::LightTypes(type));

        light->setVisible(values.boolean(element, "visible", true));
        light->setCastShadows(values.boolean(element, "castShadows", true));

        if (TiXmlElement* child = element->FirstChildElement("position"))
        {
            // A position out of range costs only the position: the light stays where it was
            // created and its other values are still read.
            const Vector3 position = values.vector3(child);
            if (SceneValueReader::sane(position))
                setLightPosition(light, position);
            else
                report.log("[DotSceneLoader] Position of light " + name + " is out of range, ignored");
        }
        // The element called normal holds the light's direction.
        if (TiXmlElement* child = element->FirstChildElement("normal"))
            setLightDirection(light, values.vector3(child));
        if (TiXmlElement* child = element->FirstChildElement("colourDiffuse"))
            light->setDiffuseColour(values.colour(child));
        if (TiXmlElement* child = element->FirstChildElement("colourSpecular"))
            light->setSpecularColour(values.colour(child));
        // Without this child, or the next one, the light keeps the engine's own values.
        if (TiXmlElement* child = element->FirstChildElement("lightRange"))
            range(child, light);
        if (TiXmlElement* child = element->FirstChildElement("lightAttenuation"))
            attenuation(child, light);
    }
    catch (const Exception& e)
    {
        // A name that is still taken after its suffix, for example.
        report.error("[DotSceneLoader] Error creating a light!", "the light " + name + " cannot be made");
        report.log(e.getDescription());
        // Null here means that createLight() itself threw. Otherwise the light exists and would
        // stay in the scene, and hold its name, although the caller is told there is none.
        if (light != nullptr)
            sceneMgr->destroyLight(light);
        return nullptr;
    }
    return light;
}

void LightReader::range(TiXmlElement* element, Light* light)
{
    const Real inner = values.real(element, "inner", 0);
    const Real outer = values.real(element, "outer", 0);
    const Real falloff = values.real(element, "falloff", 1);
    // The file gives both cone angles in degrees, hence the explicit Degree.
    light->setSpotlightRange(Degree(inner), Degree(outer), falloff);
}

void LightReader::attenuation(TiXmlElement* element, Light* light)
{
    const Real range = values.real(element, "range", 0);
    const Real constant = values.real(element, "constant", 0);
    const Real linear = values.real(element, "linear", 0);
    const Real quadratic = values.real(element, "quadratic", 0);
    light->setAttenuation(range, constant, linear, quadratic);
}

} // namespace kafle
