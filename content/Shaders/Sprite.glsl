// 2D batches: texture times vertex colour (sprites, lines, UI, overlay).
uniform mat4 _ViewProj;
uniform highp sampler2D _MainTex;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = _ViewProj * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in highp vec2 v_UV;
in lowp vec4 v_Color;
out vec4 o_Color;
void main() {
#ifdef PLAIN_COLOR
  o_Color = v_Color;  // drawn on the white texture: the same value without the read
#else
  o_Color = texture(_MainTex, v_UV) * v_Color;
#endif
}
#endif
