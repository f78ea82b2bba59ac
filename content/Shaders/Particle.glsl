// Particles as point sprites: one vertex each; the fragment stage rebuilds
// the square (size and rotation) inside the point.
uniform mat4 _ViewProj;
uniform highp sampler2D _MainTex;
// Pixels per clip unit along x and y: half the viewport.
uniform vec2 _ClipToPixels;
// The viewport is widened so that points whose centre is just outside the
// view still reach the rasteriser; positions are scaled back by this.
uniform vec2 _ClipScale;
// Window pixels drawn: x0, y0, x1, y1 (the view, within any clip rectangle).
uniform vec4 _Cut;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Axis;  // half the square's x axis, world units
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Rect;  // the texture's rectangle: x, y, width, height
out lowp vec4 v_Color;
flat out highp vec4 v_Rect;
// Point coordinate, centred -> square coordinates (-1..1 inside): a 2 x 2
// matrix by columns, in one vector as the rasteriser sets up each varying.
flat out highp vec4 v_ToSquare;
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
  v_Color = a_Color;
  v_Rect = a_Rect;
  if (abs(det) < 1e-6) {
    // No area, no pixels (as a quad of zero size): outside the clip volume.
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    v_ToSquare = vec4(0.0);
  } else {
    // gl_PointCoord runs down the window, window y up: flip y.
    mat2 m = inverse(mat2(ax, ay)) * mat2(size, 0.0, 0.0, -size);
    v_ToSquare = vec4(m[0], m[1]);
  }
}
#endif

#ifdef FRAGMENT
in lowp vec4 v_Color;
flat in highp vec4 v_Rect;
flat in highp vec4 v_ToSquare;
out vec4 o_Color;
void main() {
  if (gl_FragCoord.x < _Cut.x || gl_FragCoord.y < _Cut.y || gl_FragCoord.x >= _Cut.z || gl_FragCoord.y >= _Cut.w)
    discard;
  vec2 q = mat2(v_ToSquare.xy, v_ToSquare.zw) * (gl_PointCoord - 0.5);
  if (abs(q.x) > 1.0 || abs(q.y) > 1.0) discard;
  o_Color = texture(_MainTex, v_Rect.xy + (q * 0.5 + 0.5) * v_Rect.zw) * v_Color;
}
#endif
