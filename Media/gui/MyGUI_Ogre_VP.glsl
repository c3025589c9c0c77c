#version 150

// GUI vertices arrive in screen space; the platform supplies the matrix.
in vec4 vertex;
in vec4 colour;
in vec4 uv0;

uniform mat4 worldViewProj;

out vec4 vColour;
out vec2 vUV;

void main()
{
    gl_Position = worldViewProj * vertex;
    vColour = colour;
    vUV = uv0.xy;
}
