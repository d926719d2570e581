#version 440

layout(location = 0) in vec2 textureUv;
layout(location = 1) in float brightness;

layout(location = 0) out vec4 fragColor;

layout(binding = 1) uniform sampler2D skin;

void main()
{
    vec4 texel = texture(skin, textureUv);
    // Empty pixels of the outer shell stay see-through, depth included.
    if (texel.a < 0.001)
        discard;
    fragColor = vec4(texel.rgb * brightness * texel.a, texel.a);
}
