#version 440
layout(location = 0) in vec2 texCoord;
layout(location = 1) in vec2 local;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 fillTop;      // premultiplied
    vec4 fillBottom;   // premultiplied
    vec4 borderTop;    // straight alpha
    vec4 borderBottom; // straight alpha
    vec2 size;
    float radius;
    float sheenEnd;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D backdrop;

void main()
{
    vec4 colour = texture(backdrop, texCoord);
    // Distance into the rounded rectangle from its edge (negative outside).
    vec2 half_ = size * 0.5;
    vec2 q = abs(local - half_) - (half_ - vec2(radius));
    float inside = radius - length(max(q, 0.0)) - min(max(q.x, q.y), 0.0);
    // The border line follows the ring of chords it stands for (ceil(r / 3) to a corner, at most 12).
    float lineInside = inside;
    if (q.x > 0.0 && q.y > 0.0) {
        float steps = clamp(ceil(radius / 3.0), 1.0, 12.0);
        float delta = 1.5707963 / steps;
        float phi = atan(q.y, q.x);
        float mid = (min(floor(phi / delta), steps - 1.0) + 0.5) * delta;
        lineInside = radius - length(q) * cos(phi - mid) / cos(0.5 * delta);
    }

    // The fill with its sheen, its edge faded over one pixel as a smooth rectangle's is.
    vec4 fill = mix(fillTop, fillBottom, clamp(local.y / (sheenEnd * size.y), 0.0, 1.0))
                * clamp(inside + 0.5, 0.0, 1.0);
    colour = fill + colour * (1.0 - fill.a);

    // The border: one pixel from half a pixel in, faded half a pixel on each side.
    float t = clamp(local.y / size.y, 0.0, 1.0);
    float a = mix(borderTop.a, borderBottom.a, t) * clamp(2.0 * lineInside, 0.0, 1.0)
              * clamp(3.0 - 2.0 * lineInside, 0.0, 1.0);
    vec4 border = vec4(mix(borderTop.rgb, borderBottom.rgb, t) * a, a);
    colour = border + colour * (1.0 - border.a);

    fragColor = colour * qt_Opacity;
}
