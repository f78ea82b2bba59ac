// A sprite whose texture is shifted and tiled by _UvRect (x, y, width,
// height in texture fractions), for layers that scroll; the texture repeats.
uniform mat4 _ViewProj;
uniform highp sampler2D _MainTex;
uniform vec4 _UvRect;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main() {
  v_UV = _UvRect.xy + a_UV * _UvRect.zw;
  v_Color = a_Color;
  gl_Position = _ViewProj * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in highp vec2 v_UV;
in lowp vec4 v_Color;
out vec4 o_Color;
void main() {
  o_Color = texture(_MainTex, v_UV) * v_Color;
}
#endif
