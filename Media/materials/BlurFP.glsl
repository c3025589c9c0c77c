#version 150

// Mixes each pixel with the average of its neighbours: a subtle softening.

uniform sampler2D scene;
uniform vec4 texelSize;

in vec2 uv;

out vec4 fragColour;

void main()
{
    vec3 sum = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(scene, uv + vec2(float(x), float(y)) * texelSize.xy).rgb;
    vec3 centre = texture(scene, uv).rgb;
    fragColour = vec4(mix(centre, sum / 9.0, 0.5), 1.0);
}
