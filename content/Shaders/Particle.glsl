// Particles as point sprites: one vertex each; the fragment stage rebuilds
// the square (size and rotation) inside the point. The software rasteriser
// sets up every varying of every point on the drawing thread, so all a
// point carries is two flat vectors.
uniform mat4 _ViewProj;
uniform highp sampler2D _MainTex;
// Pixels per clip unit along x and y: half the viewport.
uniform vec2 _ClipToPixels;
// The viewport's lower left corner in window pixels.
uniform vec2 _PixelOrigin;
// The viewport is widened so that points whose centre is just outside the
// view still reach the rasteriser; positions are scaled back by this.
uniform vec2 _ClipScale;
// Window pixels drawn: x0, y0, x1, y1 (the view, within any clip rectangle).
uniform vec4 _Cut;
// The places (atlas rectangles: x, y, width, height) of the draw's images.
uniform vec4 _Rects[8];

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Axis;   // half the square's x axis, world units
layout(location = 2) in vec4 a_Color;  // 0..255, not normalised
layout(location = 3) in float a_Image;  // index into _Rects
// Window pixels -> square coordinates (-1..1 inside): a 2 x 2 matrix by
// columns.
flat out highp vec4 v_ToSquare;
// The centre in window pixels, then the colour and image as two whole
// numbers, exact in a float: red + 256 green, blue + 256 alpha + 65536 image.
flat out highp vec4 v_CentreColor;
void main() {
  vec4 p = _ViewProj * vec4(a_Position, 1.0);
  vec2 toPixels = _ClipToPixels / p.w;
  vec2 ax = (_ViewProj * vec4(a_Axis, 0.0, 0.0)).xy * toPixels;
  vec2 ay = (_ViewProj * vec4(-a_Axis.y, a_Axis.x, 0.0, 0.0)).xy * toPixels;
  // The point covers the square's bounding box at any rotation, with a
  // pixel to spare so that the point's own edge never cuts the square's.
  float size = 2.0 * max(abs(ax.x) + abs(ay.x), abs(ax.y) + abs(ay.y)) + 2.0;
  float det = ax.x * ay.y - ay.x * ax.y;
  gl_PointSize = size;
  gl_Position = vec4(p.xy * _ClipScale, p.zw);
  v_CentreColor = vec4((p.xy / p.w + 1.0) * _ClipToPixels + _PixelOrigin, a_Color.r + 256.0 * a_Color.g,
                       a_Color.b + 256.0 * a_Color.a + 65536.0 * a_Image);
  if (abs(det) < 1e-6) {
    // No area, no pixels (as a quad of zero size): outside the clip volume.
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    v_ToSquare = vec4(0.0);
  } else {
    mat2 m = inverse(mat2(ax, ay));
    v_ToSquare = vec4(m[0], m[1]);
  }
}
#endif

#ifdef FRAGMENT
flat in highp vec4 v_ToSquare;
flat in highp vec4 v_CentreColor;
out vec4 o_Color;
void main() {
  if (gl_FragCoord.x < _Cut.x || gl_FragCoord.y < _Cut.y || gl_FragCoord.x >= _Cut.z || gl_FragCoord.y >= _Cut.w)
    discard;
  vec2 q = mat2(v_ToSquare.xy, v_ToSquare.zw) * (gl_FragCoord.xy - v_CentreColor.xy);
  if (abs(q.x) > 1.0 || abs(q.y) > 1.0) discard;
  float image = floor(v_CentreColor.w * (1.0 / 65536.0));
  vec2 low = vec2(v_CentreColor.z, v_CentreColor.w - 65536.0 * image);
  vec2 high = floor(low * (1.0 / 256.0));
  vec4 color = vec4(low - 256.0 * high, high).xzyw * (1.0 / 255.0);
  vec4 rect = _Rects[int(image)];
  o_Color = texture(_MainTex, rect.xy + (q * 0.5 + 0.5) * rect.zw) * color;
}
#endif
