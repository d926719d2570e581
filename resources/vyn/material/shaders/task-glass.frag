#version 440

// The task dock's glass: the backdrop under the panel, bent at a rounded rim,
// split into colour fringes there, lifted in contrast, tinted towards the
// surface and lit by a rim stroke, an edge glow, a glint and a Fresnel rim.
// All lengths are in pixels.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform Uniforms {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 panelSize;
    float cornerRadius;
    float bevelDepth;
    float refraction;
    float chroma;
    float engagement;
    float capturePadding;
    float backdropOpacity;
    vec3 sceneTone;
    vec3 surfaceTone;
};

layout(binding = 1) uniform sampler2D backdrop;

vec2 halfSize()
{
    return max(panelSize * 0.5, vec2(1.0));
}

// Signed distance to the panel's outline, negative inside.
float outline(vec2 p, vec2 h, float r)
{
    vec2 q = abs(p) - h + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, vec2(0.0))) - r;
}

// A quarter circle rising from the rim to the bevel's depth.
float bevel(float x, float z)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= z)
        return z;
    return sqrt(x * (2.0 * z - x));
}

vec4 sampleAt(vec2 uv, vec2 offset)
{
    vec2 position = (uv * panelSize + capturePadding + offset) / (panelSize + 2.0 * capturePadding);
    return texture(backdrop, position) * backdropOpacity;
}

void main()
{
    vec2 uv = qt_TexCoord0;
    vec2 h = halfSize();
    vec2 p = (uv - 0.5) * panelSize;
    float r = min(cornerRadius, min(h.x, h.y));

    float d = outline(p, h, r);
    float m = 1.0 - smoothstep(-1.0, 0.5, d);
    if (m <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }

    float i = -d;
    float z = max(bevelDepth, 1.0);
    float b = bevel(i, z);

    vec2 g = vec2(bevel(-outline(p + vec2(2.0, 0.0), h, r), z) - bevel(-outline(p - vec2(2.0, 0.0), h, r), z),
                  bevel(-outline(p + vec2(0.0, 2.0), h, r), z) - bevel(-outline(p - vec2(0.0, 2.0), h, r), z)) / 4.0;
    vec3 n = normalize(vec3(-g.x, -g.y, 1.0));

    float k = smoothstep(0.0, z, i);

    vec2 o = g * (2.0 + 0.5 * b / z) * (1.0 / 3.0) * refraction * 30.0;
    o -= (p / h) * refraction * 4.0 * k;
    o = clamp(o, vec2(-0.7 * capturePadding), vec2(0.7 * capturePadding));

    float e = 1.0 - smoothstep(0.0, 0.35 * min(h.x, h.y), i);
    vec2 s = n.xy * chroma * 36.0 * (0.7 * e + 0.3);

    vec4 red = sampleAt(uv, o + s);
    vec4 green = sampleAt(uv, o);
    vec4 blue = sampleAt(uv, o - s);

    // Each channel's sample laid over the window's base colour.
    vec3 scene = vec3(red.r + sceneTone.r * (1.0 - red.a),
                      green.g + sceneTone.g * (1.0 - green.a),
                      blue.b + sceneTone.b * (1.0 - blue.a));

    vec3 transmitted = sceneTone + (scene - sceneTone) * 2.4;
    vec3 c = mix(transmitted, surfaceTone, 0.24);

    float fresnel = pow(1.0 - abs(n.z), 4.0);
    float glint = pow(max(dot(n, normalize(vec3(-1.0, -2.0, 5.0))), 0.0), 70.0);
    float stroke = (1.0 - smoothstep(0.7, 2.2, i)) * (0.4 + 0.6 * (0.5 - 0.5 * p.y / h.y));

    c += e * 0.035 + stroke * 0.11 + glint * (0.035 + 0.035 * engagement) + fresnel * 0.045;

    float a = m * qt_Opacity;
    fragColor = vec4(clamp(c, 0.0, 1.0) * a, a);
}
