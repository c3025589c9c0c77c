#version 150

// Terrain: dirt is the base, the red weight darkens it, green lays grass
// over it and blue lays rock over both. Lit by the ambient light and the sun
// with the surface normal of the heightmap (smooth across cells, pages and
// levels of detail), then hazed with distance as the scene's fog says.

uniform sampler2D alpha;
uniform sampler2D texture0; // dirt
uniform sampler2D texture1; // rock
uniform sampler2D texture2; // grass
uniform vec4 ambient;
uniform vec4 lightPosition;
uniform vec4 lightDiffuse;
uniform vec3 cameraPosition;
// mode (0 none, 1 exp, 2 exp2, 3 linear), density, start, end
uniform vec4 hazeParams;
// colour, and in alpha the thickness of a haze layer on the ground (0: none)
uniform vec4 hazeColour;

in vec2 alphaUV;
in vec2 dirtUV;
in vec2 rockUV;
in vec2 grassUV;
in vec3 worldPos;
in vec3 surfaceNormal;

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

    vec3 normal = normalize(surfaceNormal);
    // Gentle hills barely turn the normal; exaggerate the tilt so they read.
    normal = normalize(normal * vec3(2.0, 1.0, 2.0));
    vec3 toLight = normalize(lightPosition.xyz - worldPos * lightPosition.w);
    // Slightly wrapped so slopes facing away from the sun are not flat black.
    float diffuse = max((dot(normal, toLight) + 0.1) / 1.1, 0.0);
    vec3 light = ambient.rgb + lightDiffuse.rgb * diffuse;
    vec3 lit = colour * light;

    float haze = 0.0;
    float d = length(worldPos - cameraPosition);
    // A haze layer (its thickness in the colour's alpha; 0: a plain fog)
    // lies on the ground: of the way down from high above only the part in
    // the layer counts, so the map stays clear from above and hazy along
    // the horizon.
    float layer = hazeColour.a;
    if (layer > 0.0)
        d *= min(1.0, layer / max(cameraPosition.y - worldPos.y, layer));
    int mode = int(hazeParams.x + 0.5);
    if (mode == 1)
        haze = 1.0 - exp(-hazeParams.y * d);
    else if (mode == 2)
        haze = 1.0 - exp(-(hazeParams.y * d) * (hazeParams.y * d));
    else if (mode == 3 && hazeParams.w > hazeParams.z)
        haze = clamp((d - hazeParams.z) / (hazeParams.w - hazeParams.z), 0.0, 1.0);
    // The lit pass after this one multiplies by about the ambient light and
    // the sun's light on level ground; the haze is divided by it here, so
    // that far ground ends in the haze's own colour.
    vec3 shade = max(ambient.rgb + lightDiffuse.rgb * max(lightPosition.y, 0.0), vec3(0.2));
    fragColour = vec4(mix(lit, hazeColour.rgb / shade, haze), 1.0);
}
