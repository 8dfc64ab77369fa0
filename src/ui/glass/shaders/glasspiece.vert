#version 440
layout(location = 0) in vec4 qt_VertexPosition;
layout(location = 1) in vec2 qt_VertexTexCoord;
layout(location = 2) in vec2 panelPosition;
layout(location = 0) out vec2 texCoord;
layout(location = 1) out vec2 local;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 fillTop;
    vec4 fillBottom;
    vec4 borderTop;
    vec4 borderBottom;
    vec2 size;
    float radius;
    float sheenEnd;
    float qt_Opacity;
};
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    texCoord = qt_VertexTexCoord;
    // The panel's own coordinates: merged batches move the position, not this.
    local = panelPosition;
    gl_Position = qt_Matrix * qt_VertexPosition;
}
