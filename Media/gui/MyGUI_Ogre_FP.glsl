#version 150

// Texture times vertex colour: tinted skins, coloured text.
uniform sampler2D sampleTexture;

in vec4 vColour;
in vec2 vUV;

out vec4 fragColour;

void main()
{
    fragColour = texture(sampleTexture, vUV) * vColour;
}
