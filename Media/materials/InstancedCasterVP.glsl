#version 150

// Instances into the shadow texture: only where they are.

in vec4 vertex;
in vec4 uv1;
in vec4 uv2;
in vec4 uv3;

uniform mat4 viewProj;

void main()
{
    mat4 world = transpose(mat4(uv1, uv2, uv3, vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = viewProj * (world * vertex);
}
