// Outline mask: every covered pixel of an object becomes 1 (single channel).
// See-through parts of a sprite (alpha below one half) leave the mask alone.
uniform mat4 _ViewProj;
uniform mat4 _Model;
uniform highp sampler2D _MainTex;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
out highp vec2 v_UV;
out lowp float v_Alpha;
void main() {
  v_UV = a_UV;
  v_Alpha = a_Color.a;
  gl_Position = _ViewProj * _Model * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in highp vec2 v_UV;
in lowp float v_Alpha;
out vec4 o_Color;
void main() {
  if (texture(_MainTex, v_UV).a * v_Alpha < 0.5) discard;
  o_Color = vec4(1.0);
}
#endif
