#version 150

// Terrain page: dirt is the base, the red weight darkens it, green lays
// grass over it and blue lays rock over both. Lit by the ambient light and
// the sun; the page's normals all point up, so the surface normal comes
// from the screen-space change of the world position instead.

uniform sampler2D alpha;
uniform sampler2D texture0; // dirt
uniform sampler2D texture1; // rock
uniform sampler2D texture2; // grass
uniform vec4 ambient;
uniform vec4 lightPosition;
uniform vec4 lightDiffuse;

in vec2 alphaUV;
in vec2 dirtUV;
in vec2 rockUV;
in vec2 grassUV;
in vec3 worldPos;

out vec4 fragColour;

// A second, larger copy of each texture hides the repeat.
vec3 layer(sampler2D tex, vec2 uv)
{
    vec3 near = texture(tex, uv).rgb;
    vec3 far = texture(tex, uv * 0.29 + vec2(0.37, 0.61)).rgb;
    return mix(near, far, 0.35);
}

void main()
{
    vec3 weights = texture(alpha, alphaUV).rgb;
    vec3 colour = layer(texture0, dirtUV);
    colour = mix(colour, colour * 0.3, weights.r);
    colour = mix(colour, layer(texture2, grassUV), weights.g);
    colour = mix(colour, layer(texture1, rockUV), weights.b);

    vec3 normal = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
    if (normal.y < 0.0)
        normal = -normal;
    // Gentle hills barely turn the normal; exaggerate the tilt so they read.
    normal = normalize(normal * vec3(2.0, 1.0, 2.0));
    vec3 toLight = normalize(lightPosition.xyz - worldPos * lightPosition.w);
    // Slightly wrapped so slopes facing away from the sun are not flat black.
    float diffuse = max((dot(normal, toLight) + 0.1) / 1.1, 0.0);
    vec3 light = ambient.rgb + lightDiffuse.rgb * diffuse;
    fragColour = vec4(colour * light, 1.0);
}
