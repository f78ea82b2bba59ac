// A sprite cross-fading into another: _TexLerp 0 shows _MainTex, 1 _SubTex.
uniform mat4 _ViewProj;
uniform highp sampler2D _MainTex;
uniform highp sampler2D _SubTex;
uniform float _TexLerp;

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
  o_Color = mix(texture(_MainTex, v_UV), texture(_SubTex, v_UV), clamp(_TexLerp, 0.0, 1.0)) * v_Color;
}
#endif
