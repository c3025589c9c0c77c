#version 150

// The scene's fog over the lit instance colour, by eye depth as the
// fixed-function fog does it.

uniform vec4 fogColour;
// density, linear start, linear end, 1 / (end - start)
uniform vec4 fogParams;
// 0 none, 1 exp, 2 exp2, 3 linear (the scene's mode; set by the batches)
uniform float fogMode;

in vec4 litColour;
in float eyeDepth;

out vec4 fragColour;

void main()
{
    float visible = 1.0;
    int mode = int(fogMode + 0.5);
    if (mode == 1)
        visible = exp(-fogParams.x * eyeDepth);
    else if (mode == 2)
        visible = exp(-(fogParams.x * eyeDepth) * (fogParams.x * eyeDepth));
    else if (mode == 3)
        visible = (fogParams.z - eyeDepth) * fogParams.w;
    fragColour = vec4(mix(fogColour.rgb, litColour.rgb, clamp(visible, 0.0, 1.0)), litColour.a);
}
