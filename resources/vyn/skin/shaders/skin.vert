#version 440

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in float light;

layout(location = 0) out vec2 textureUv;
layout(location = 1) out float brightness;

layout(std140, binding = 0) uniform Transform {
    mat4 mvp;
};

void main()
{
    textureUv = uv;
    brightness = light;
    gl_Position = mvp * vec4(position, 1.0);
}
