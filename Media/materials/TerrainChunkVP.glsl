#version 150

// Distant ground: its vertices carry the ground textures' coordinates
// (world-aligned, so that they repeat as on the pages), the surface normal
// and the blend texture's coordinates directly.

in vec4 vertex;
in vec2 uv0;
in vec3 uv1;
in vec2 uv2;

uniform mat4 worldViewProj;
uniform mat4 world;
uniform mat4 texture0Matrix;
uniform mat4 texture1Matrix;
uniform mat4 texture2Matrix;

out vec2 alphaUV;
out vec2 dirtUV;
out vec2 rockUV;
out vec2 grassUV;
out vec3 worldPos;
out vec3 surfaceNormal;

void main()
{
    gl_Position = worldViewProj * vertex;
    vec4 uv = vec4(uv0, 0.0, 1.0);
    alphaUV = uv2;
    dirtUV = (texture0Matrix * uv).xy;
    rockUV = (texture1Matrix * uv).xy;
    grassUV = (texture2Matrix * uv).xy;
    worldPos = (world * vertex).xyz;
    surfaceNormal = mat3(world) * uv1;
}
