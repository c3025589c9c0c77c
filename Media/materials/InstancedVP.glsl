#version 150

// Instances of a vertex-coloured object, lit per vertex as the fixed-function
// pass of Kafle/VertexColour lights them: the vertex colour times the ambient
// light plus the diffuse light of up to three lights (the sun and the
// nearest lamps, with their attenuation). Each instance's world transform
// comes in texture coordinates 1 to 3 (its rows).

in vec4 vertex;
in vec3 normal;
in vec4 colour;
in vec4 uv1;
in vec4 uv2;
in vec4 uv3;

uniform mat4 viewProj;
uniform mat4 view;
uniform vec4 ambient;
uniform vec4 lightPosition[3];
uniform vec4 lightDiffuse[3];
// range, constant, linear, quadratic
uniform vec4 lightAttenuation[3];

out vec4 litColour;
out float eyeDepth;

void main()
{
    mat4 world = transpose(mat4(uv1, uv2, uv3, vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 worldPos = world * vertex;
    gl_Position = viewProj * worldPos;
    eyeDepth = -(view * worldPos).z;

    vec3 n = normalize(mat3(world) * normal);
    vec3 light = ambient.rgb;
    for (int i = 0; i < 3; ++i)
    {
        vec3 toLight = lightPosition[i].xyz - worldPos.xyz * lightPosition[i].w;
        float d = length(toLight);
        float attenuation = 1.0;
        if (lightPosition[i].w > 0.0)
            attenuation = 1.0 / max(lightAttenuation[i].y + lightAttenuation[i].z * d + lightAttenuation[i].w * d * d, 1e-4);
        light += lightDiffuse[i].rgb * max(dot(n, toLight / max(d, 1e-4)), 0.0) * attenuation;
    }
    litColour = vec4(clamp(colour.rgb * light, 0.0, 1.0), colour.a);
}
