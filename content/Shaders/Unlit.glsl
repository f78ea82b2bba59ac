// Meshes: texture times vertex colour times _Color, no lighting.
uniform mat4 _ViewProj;
uniform mat4 _Model;
uniform highp sampler2D _MainTex;
uniform lowp vec4 _Color;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = _ViewProj * _Model * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
precision mediump float;
in highp vec2 v_UV;
in lowp vec4 v_Color;
out vec4 o_Color;
void main() {
  o_Color = texture(_MainTex, v_UV) * v_Color * _Color;
}
#endif
