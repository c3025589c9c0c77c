#version 150

// Terrain page: passes the texture coordinates of the four units, each
// through its unit's texture transform, the world position and the surface
// normal (texture coordinate set 1; the normal element points up for the
// lit pass) for lighting.

in vec4 vertex;
in vec2 uv0;
in vec3 uv1;

uniform mat4 worldViewProj;
uniform mat4 world;
uniform mat4 alphaMatrix;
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
    alphaUV = (alphaMatrix * uv).xy;
    dirtUV = (texture0Matrix * uv).xy;
    rockUV = (texture1Matrix * uv).xy;
    grassUV = (texture2Matrix * uv).xy;
    worldPos = (world * vertex).xyz;
    surfaceNormal = mat3(world) * uv1;
}
