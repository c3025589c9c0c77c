#version 150

// A modulative shadow texture holds the shadow's colour where casters are.

uniform vec4 shadowColour;

out vec4 fragColour;

void main()
{
    fragColour = shadowColour;
}
