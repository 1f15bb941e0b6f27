// Content names of the render module's components, assets and enums.
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace eng {

// The quoted string is the name content uses and can differ from the C++ type: ParticleSpace goes
// by ParticleSystemSimulationSpace and EmitShape by ParticleSystemShapeType. Both list their
// enumerators in declaration order.
LL_ENUM(BlendMode, "BlendMode", Opaque, Transparent, Additive)
LL_ENUM(CameraClearFlags, "CameraClearFlags", Skybox, SolidColor, Depth, Nothing)
LL_ENUM(LightShadows, "LightShadows", None, Hard, Soft)
LL_ENUM(ParticleSpace, "ParticleSystemSimulationSpace", Local, World)
LL_ENUM(EmitShape, "ParticleSystemShapeType", Sphere, Cone, Point)

LL_REFLECT_NAMED(Material, "Material") {
    // No Base call here, unlike the components below: renderers and particle systems refer to a
    // material through an AssetRef.
    r.Field("color", &Material::color);
    r.Field("mainTexture", &Material::mainTexture);
    r.Field("mainTextureOffset", &Material::mainTextureOffset);
    r.Field("mainTextureScale", &Material::mainTextureScale);
    r.Field("blendMode", &Material::blendMode);
    r.Field("lit", &Material::lit);
    r.Field("emission", &Material::emission);
    r.Field("renderQueue", &Material::renderQueue);
}

// Only the asset reference is registered. SetMesh stores into the same reference, so a mesh set by
// code replaces the one named by content.
LL_REFLECT_NAMED(MeshFilter, "MeshFilter") {
    r.Base<Component>();
    r.Field("mesh", &MeshFilter::mesh);
}

// Renderer is abstract, as bounds is pure virtual, so this entry serves as the shared base of
// concrete renderers. The private instanced_ flags are left out because they only track which
// slots got their own material at run time.
LL_REFLECT_NAMED(Renderer, "Renderer") {
    r.Base<Component>();
    // Order matters: each entry belongs to the sub-mesh of the same index, and sharedMaterial
    // reads entry 0.
    r.Field("materials", &Renderer::materials);
    r.Field("castShadows", &Renderer::castShadows);
    r.Field("receiveShadows", &Renderer::receiveShadows);
    r.Field("highlight", &Renderer::highlight);
    r.Field("highlightColor", &Renderer::highlightColor);
    r.Field("highlightWidth", &Renderer::highlightWidth);
}

// Adds no fields of its own. The cached filter_ handle stays out, since filter() can look it up
// again.
LL_REFLECT_NAMED(MeshRenderer, "MeshRenderer") { r.Base<Renderer>(); }

LL_REFLECT_NAMED(Camera, "Camera") {
    r.Base<Component>();
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    // Sort key of RenderWorld::SortedCameras, lowest first.
    r.Field("depth", &Camera::depth);
    r.Field("cullingMask", &Camera::cullingMask);
}

LL_REFLECT_NAMED(Light, "Light") {
    r.Base<Component>();
    r.Field("color", &Light::color);
    // Also decides which light RenderWorld::sun returns: the one with the highest intensity.
    r.Field("intensity", &Light::intensity);
    r.Field("shadows", &Light::shadows);
    r.Field("shadowStrength", &Light::shadowStrength);
    r.Field("shadowDistance", &Light::shadowDistance);
}

// These members are declared in LightingValues, so an expression such as &RenderSettings::fog has
// the type bool LightingValues::*. Field therefore has to accept pointers to members of a base
// class.
LL_REFLECT_NAMED(RenderSettings, "RenderSettings") {
    r.Base<Component>();
    r.Field("ambientLight", &RenderSettings::ambientLight);
    r.Field("fog", &RenderSettings::fog);
    r.Field("fogColor", &RenderSettings::fogColor);
    r.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    r.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    r.Field("skyTopColor", &RenderSettings::skyTopColor);
    r.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    r.Field("skyBottomColor", &RenderSettings::skyBottomColor);
}

// A plain struct without a Base, registered because ParticleSystem::bursts holds a list of them.
LL_REFLECT_NAMED(ParticleBurst, "ParticleBurst") {
    r.Field("time", &ParticleBurst::time);
    r.Field("count", &ParticleBurst::count);
}

// The content name says curve, but the type holds just two numbers. Equal values give a constant,
// different ones a random pick for each particle.
LL_REFLECT_NAMED(MinMax, "MinMaxCurve") {
    r.Field("min", &MinMax::min);
    r.Field("max", &MinMax::max);
}

// Registers the public settings only. The living particles, clock, carried fraction and burst
// flags are run-time state, which PlayOne, Simulate and ClearOne manage.
LL_REFLECT_NAMED(ParticleSystem, "ParticleSystem") {
    r.Base<Component>();
    r.Field("duration", &ParticleSystem::duration);
    r.Field("loop", &ParticleSystem::loop);
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("startLifetime", &ParticleSystem::startLifetime);
    r.Field("startSpeed", &ParticleSystem::startSpeed);
    r.Field("startSize", &ParticleSystem::startSize);
    r.Field("startColor", &ParticleSystem::startColor);
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("maxParticles", &ParticleSystem::maxParticles);
    r.Field("simulationSpace", &ParticleSystem::simulationSpace);
    r.Field("rateOverTime", &ParticleSystem::rateOverTime);
    r.Field("bursts", &ParticleSystem::bursts);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("shapeAngle", &ParticleSystem::shapeAngle);
    r.Field("shapeRadius", &ParticleSystem::shapeRadius);
    r.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    r.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.Field("useColorOverLifetime", &ParticleSystem::useColorOverLifetime);
    r.Field("material", &ParticleSystem::material);
    // Play, Stop, Clear and Restart are overloaded, so each cast picks the version without
    // arguments. Those pass true for withChildren, so a call by name acts on the whole effect
    // below this system.
    r.Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
    r.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
    r.Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
    r.Method("Restart", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Restart));
    // Has a single overload and needs no cast. It takes the particle count and affects this system
    // alone.
    r.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace eng
