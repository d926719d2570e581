#version 440

// One pass for a backdrop tick: the window's base, the pixel field over it at
// its opacity, and the content's layer (premultiplied) over both. Opaque, so
// the window is neither cleared into nor blended over.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform Uniforms {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The field's rectangle in the content's coordinates, as fractions:
    // x, y, width, height.
    vec4 fieldArea;
    float fieldOpacity;
    vec4 base;
};

layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D field;

void main()
{
    vec3 under = base.rgb;
    vec2 at = (qt_TexCoord0 - fieldArea.xy) / fieldArea.zw;
    if (at.x >= 0.0 && at.x < 1.0 && at.y >= 0.0 && at.y < 1.0)
        under = mix(under, texture(field, at).rgb, fieldOpacity);
    vec4 above = texture(source, qt_TexCoord0);
    fragColor = vec4(above.rgb + under * (1.0 - above.a), 1.0) * qt_Opacity;
}
